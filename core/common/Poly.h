#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/common/Fields.h"
#include "engine/TypeName.h"

namespace archipel {

// The kinds of one polymorphic base (rewards, requirements, quest tasks...) that documents may
// name, registered once at start.
template <class Base>
class PolyKinds {
public:
    using Creator = std::function<std::unique_ptr<Base>()>;
    template <class Derived>
    static void Register() {
        Map()[std::string(engine::TypeNameOf<Derived>())] = [] { return std::make_unique<Derived>(); };
    }
    static std::unique_ptr<Base> Create(const std::string& kind) {
        auto it = Map().find(kind);
        return it == Map().end() ? nullptr : it->second();
    }

private:
    static std::map<std::string, Creator>& Map() {
        static std::map<std::string, Creator> map;
        return map;
    }
};

// Gives a derived kind its name and its reading and writing from its Fields description. The base
// declares: virtual std::string Kind() const; virtual void ReadFields(FieldReader&, const json&);
// virtual OrderedJson WriteFields() const.
template <class Derived, class Base>
class PolyOf : public Base {
public:
    std::string Kind() const override { return std::string(engine::TypeNameOf<Derived>()); }
    void ReadFields(FieldReader& reader, const nlohmann::json& doc) override {
        reader.ReadObject(doc, static_cast<Derived&>(*this), {"kind"});
    }
    OrderedJson WriteFields() const override {
        return FieldWriter::WriteObject(static_cast<const Derived&>(*this));
    }
};

// One element of a polymorphic list: written as {"kind": "ItemReward", ...its fields}.
template <class Base>
class Poly {
public:
    Poly() = default;
    explicit Poly(std::unique_ptr<Base> value) : value_(std::move(value)) {}
    Poly(Poly&&) noexcept = default;
    Poly& operator=(Poly&&) noexcept = default;

    Base* get() const { return value_.get(); }
    Base* operator->() const { return value_.get(); }
    Base& operator*() const { return *value_; }
    explicit operator bool() const { return static_cast<bool>(value_); }

    void ReadJson(FieldReader& reader, const nlohmann::json& j) {
        if (j.is_null()) {
            value_.reset();
            return;
        }
        if (!j.is_object()) reader.Fail("expected an object with a \"kind\"");
        auto kind = j.find("kind");
        if (kind == j.end() || !kind->is_string()) {
            reader.Enter("kind");
            reader.Fail("expected the kind's name as a text");
        }
        auto value = PolyKinds<Base>::Create(kind->get<std::string>());
        if (!value) {
            reader.Enter("kind");
            reader.Fail("unknown kind '" + kind->get<std::string>() + "'");
        }
        value->ReadFields(reader, j);
        value_ = std::move(value);
    }
    OrderedJson WriteJson() const {
        if (!value_) return nullptr;
        OrderedJson out = OrderedJson::object();
        out["kind"] = value_->Kind();
        OrderedJson fields = value_->WriteFields();
        for (auto& [key, v] : fields.items()) out[key] = v;
        return out;
    }

private:
    std::unique_ptr<Base> value_;
};

}  // namespace archipel
