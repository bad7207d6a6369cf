#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/common/Fields.h"

namespace archipel {

class MasterConfig;

// Base of every authored configuration: a stable 64-bit id and a unique name, then the fields of
// its kind. Configurations are read-only while the game runs, except for remote overrides applied
// during the boot.
class ScriptableConfig {
public:
    uint64_t id = 0;
    std::string name;
    bool includeInMasterConfig = true;

    virtual ~ScriptableConfig() = default;

    uint64_t ID() const { return id; }
    void SetID(uint64_t value) { id = value; }

    // The kind's name as content files write it ("ItemConfig").
    virtual std::string Kind() const = 0;
    // Reads the kind's authored fields (not id and name) from `doc`.
    virtual void ReadFields(FieldReader& reader, const nlohmann::json& doc) = 0;
    // Id, name and every authored field, as a content file would hold them.
    virtual OrderedJson ToJson() const = 0;
    // A fresh configuration of the same kind, with default fields.
    virtual std::unique_ptr<ScriptableConfig> CreateEmpty() const = 0;

    // Draws a new id.
    void GenerateID();
    // Replaces authored fields from a JSON object text whose members are field names; members
    // absent stay. A text that does not fit the kind changes nothing and is logged. Returns
    // whether it was applied.
    bool Overwrite(const std::string& json, const MasterConfig* registry = nullptr);
};

// Gives a configuration kind its reading, writing and naming from its Fields description.
template <class Derived, class Base = ScriptableConfig>
class ConfigOf : public Base {
public:
    std::string Kind() const override { return std::string(KindName()); }
    void ReadFields(FieldReader& reader, const nlohmann::json& doc) override {
        // The registry reads the kind, the id and the name itself.
        reader.ReadObject(doc, static_cast<Derived&>(*this), {"kind", "id", "name"});
    }
    OrderedJson ToJson() const override {
        OrderedJson out = OrderedJson::object();
        out["kind"] = Kind();
        out["id"] = this->id;
        out["name"] = this->name;
        OrderedJson fields = FieldWriter::WriteObject(static_cast<const Derived&>(*this));
        for (auto& [key, value] : fields.items()) out[key] = value;
        return out;
    }
    std::unique_ptr<ScriptableConfig> CreateEmpty() const override { return std::make_unique<Derived>(); }
    static std::string_view KindName();
};

}  // namespace archipel

#include "engine/TypeName.h"

template <class Derived, class Base>
std::string_view archipel::ConfigOf<Derived, Base>::KindName() {
    return engine::TypeNameOf<Derived>();
}
