/*
 * Applies a JSON override in two passes: the text is first read into a throwaway configuration of
 * the same kind and its references are checked, then it is read into the live one. Errors raised
 * on the way are logged and returned as false.
 */
#include "core/configs/ScriptableConfig.h"

#include "core/app/Log.h"
#include "core/common/MRnd.h"
#include "core/configs/ConfigRef.h"
#include "core/configs/MasterConfig.h"
#include "engine/JsonText.h"

namespace archipel {

void ScriptableConfig::GenerateID() {
    id = MRnd::RandomID();
}

bool ScriptableConfig::Overwrite(const std::string& json, const MasterConfig* registry) {
    try {
        const auto doc = engine::JsonText::Parse(json);
        if (!doc.is_object()) throw FieldError("expected a JSON object of field values");
        // The registry finds configurations through maps keyed by id and name, so changing either
        // here would leave those maps out of step.
        if (doc.contains("id") || doc.contains("name") || doc.contains("kind"))
            throw FieldError("the id, name and kind of a configuration cannot be overwritten");
        // Try the text on a scratch copy first, so a text that does not fit changes nothing.
        ConfigReferences references;
        FieldReader check("override of '" + name + "'", FieldReader::Lists::Replace);
        check.context = &references;
        auto scratch = CreateEmpty();
        scratch->ReadFields(check, doc);
        if (!registry) registry = MasterConfig::Current();
        if (registry)
            if (auto error = registry->CheckReferences(references)) throw FieldError(*error);
        // No reference context is set this time, since the first pass already collected them.
        FieldReader apply("override of '" + name + "'", FieldReader::Lists::Replace);
        ReadFields(apply, doc);
    } catch (const std::exception& e) {
        Log::Err(e.what());
        return false;
    }
    Log::Msg("<color=green>" + name + " overwritten completed</color>");
    return true;
}

}  // namespace archipel
