#pragma once

#include <mutex>
#include <string>

#include "core/app/MonoBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeName.h"

namespace archipel {

// One instance of T per run: found in the loaded scenes on first access, or created on an object
// of its own that survives scene loads. After the application quits, or once a T is destroyed,
// Instance() returns nothing. Subclasses that override OnApplicationQuit or OnDestroy call these.
// Through ComponentOf, T's Fields description reads its scene fields.
template <class T>
class Singleton : public engine::ComponentOf<T, MonoBase> {
public:
    static T* Instance() {
        if (m_ShuttingDown) {
            engine::EngineLog::Warning("[Singleton] Instance '" + TypeNameText() +
                                       "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard lock(m_Lock);
        RegisterReset();
        auto* engine = engine::Engine::CurrentOrNull();
        if (!engine) return nullptr;
        if (!m_Instance || !engine->IsAlive(m_InstanceId)) {
            m_Instance = engine->FindObjectOfType<T>();
            if (!m_Instance) {
                auto& object = engine->CreateObject(TypeNameText() + " (Singleton)");
                m_Instance = &object.AddComponent<T>();
                engine->DontDestroyOnLoad(object);
            }
            m_InstanceId = m_Instance->InstanceId();
        }
        isInitialized = true;
        return m_Instance;
    }
    static bool IsDestroyed() { return m_ShuttingDown; }

    std::string TypeName() const override { return TypeNameText(); }

    static inline bool isInitialized = false;

protected:
    void OnApplicationQuit() override { MarkShuttingDown(); }
    void OnDestroy() override { MarkShuttingDown(); }

private:
    static void MarkShuttingDown() {
        RegisterReset();
        m_ShuttingDown = true;
    }
    static std::string TypeNameText() { return std::string(engine::TypeNameOf<T>()); }
    static void RegisterReset() {
        static const bool registered = [] {
            engine::Engine::AddStaticReset([] {
                m_Instance = nullptr;
                m_InstanceId = 0;
                m_ShuttingDown = false;
                isInitialized = false;
            });
            return true;
        }();
        (void)registered;
    }

    static inline T* m_Instance = nullptr;
    static inline uint64_t m_InstanceId = 0;
    static inline std::recursive_mutex m_Lock;
    static inline bool m_ShuttingDown = false;
};

}  // namespace archipel
