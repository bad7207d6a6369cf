#pragma once

#include <string>

#include "core/common/Fields.h"
#include "core/common/Poly.h"

namespace archipel {

// An authored condition that says whether it holds right now, against the current player and
// screen. Configurations and windows keep them in polymorphic lists to gate actions; they are
// never saved.
class Requirement {
public:
    virtual ~Requirement() = default;

    // The object's text for logs: the name of its kind.
    virtual std::string ToString() const { return Kind(); }
    virtual bool IsMet() const = 0;

    virtual std::string Kind() const = 0;
    virtual void ReadFields(FieldReader& reader, const nlohmann::json& doc) = 0;
    virtual OrderedJson WriteFields() const = 0;
};

}  // namespace archipel
