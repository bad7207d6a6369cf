#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/Log.h"
#include "core/app/MonoBase.h"
#include "core/app/ThreadDispatcher.h"
#include "core/ui/UIFields.h"
#include "core/ui/UITSlot.h"
#include "engine/Engine.h"

namespace archipel {

// Base of lists that keep one slot object per data item: slots are made from the template under
// `content` as items come, the last ones destroyed as items go, and every slot is given its item
// again on each fill, so that slots are reused across fills.
//
// A fill (SetupList) runs, in order: OnBeforeSet, GetItems (when refreshing) and
// OnAfterItemsListUpdated, the slot creation, SetItem for every slot in order, OnSetComplete,
// and on the main-thread queue's next drain OnSetDelayedComplete.
//
// Authored fields: "content" (path of the slots' parent), "slot" (a template name or an object
// document; a template without the slot component gets one), "manualSet".
template <class TItem, class TSlot>
class UITList : public MonoBase {
public:
    engine::Ref<engine::GameObject> content;
    std::optional<engine::Template> slot;
    // Do not fill when enabled.
    bool manualSet = false;
    std::function<void()> OnSetComplete;
    std::function<void()> OnSetDelayedComplete;
    std::function<void()> OnAfterItemsListUpdated;
    std::vector<TSlot*> slots;
    std::vector<TItem> items;
    bool firstRun = false;
    int32_t dataCount = 0;

    // The items to show.
    virtual std::vector<TItem> GetItems() = 0;

    void SetupList(bool refreshItems) {
        ResolveContent();
        OnBeforeSet();
        if (refreshItems) items = GetItems();
        OnItemsListUpdated();
        dataCount = static_cast<int32_t>(items.size());
        while (slots.size() < items.size()) {
            if (!slot) {
                Log::Err("Slot prefab is null!!!");
                return;
            }
            auto* parent = content.Get();
            if (!parent) {
                Log::Err("Content is null!!!");
                return;
            }
            TSlot* made = MakeSlot(*parent);
            if (!made) return;
            slots.push_back(made);
        }
        while (slots.size() > items.size()) {
            TSlot* last = slots.back();
            slots.pop_back();
            if (last && !last->gameObject().IsDestroyed()) engine().Destroy(last->gameObject());
        }
        SetItems();
        OnComplete();
        engine::Ref<MonoBase> self(this);
        ThreadDispatcher::Enqueue([self] {
            if (auto* list = dynamic_cast<UITList*>(self.Get())) list->OnCompleteDelayed();
        });
    }

    TSlot* GetSlotByID(uint64_t id) const {
        for (auto* s : slots)
            if (s && s->ID == id) return s;
        return nullptr;
    }
    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    bool FirstRun() const { return firstRun; }

    template <class V>
    void Fields(V& v) {
        v("content", contentPath_);
        v("slot", SlotField{slot});
        v("manualSet", manualSet);
    }

protected:
    void OnEnable() override {
        firstRun = true;
        if (!manualSet) SetupList(true);
        firstRun = false;
    }

    virtual void SetItems() {
        for (size_t i = 0; i < items.size() && i < slots.size(); ++i)
            if (slots[i]) SetItem(*slots[i], items[i]);
    }
    virtual void SetItem(TSlot& target, const TItem& item) {
        target.prevItemID = target.ID;
        target.Assign(item);
        target.Set();
    }
    virtual void OnBeforeSet() {}
    virtual void OnItemsListUpdated() {
        if (OnAfterItemsListUpdated) OnAfterItemsListUpdated();
    }
    virtual void OnComplete() {
        if (OnSetComplete) OnSetComplete();
    }
    virtual void OnCompleteDelayed() {
        if (OnSetDelayedComplete) OnSetDelayedComplete();
    }

private:
    // A template name or an object document.
    struct SlotField {
        std::optional<engine::Template>& slot;
        void ReadJson(engine::FieldReader& reader, const nlohmann::json& value) {
            if (value.is_null()) {
                slot.reset();
            } else if (value.is_string()) {
                // Fields are read before the component is attached, so the engine is asked directly.
                std::string error;
                slot = engine::Engine::Current().LoadTemplate(value.get<std::string>(), &error);
                if (!slot) reader.Fail(error);
            } else if (value.is_object()) {
                slot = engine::Template{value.value("name", std::string("Slot")), value};
            } else {
                reader.Fail("expected a template name or an object document");
            }
        }
    };

    void ResolveContent() {
        if (!content && !contentPath_.empty()) content = UIFields::Resolve(*this, contentPath_);
    }

    TSlot* MakeSlot(engine::GameObject& parent) {
        engine::GameObject* object = nullptr;
        try {
            object = &engine().Instantiate(*slot, &parent);
        } catch (const std::exception& e) {
            Log::Err("Slot template '" + slot->name + "' cannot be made: " + e.what());
            return nullptr;
        }
        if (auto* found = object->GetComponent<TSlot>()) return found;
        return &object->AddComponent<TSlot>();
    }

    std::string contentPath_;
};

}  // namespace archipel
