/*
 * Passes the game's log text on to the engine log when ARCHIPEL_DEV_BUILD is defined; otherwise
 * all three bodies are empty and the text is dropped.
 */
#include "core/app/Log.h"

#include "engine/Log.h"

namespace archipel {

#ifdef ARCHIPEL_DEV_BUILD
void Log::Msg(const std::string& text) {
    engine::EngineLog::Info(text);
}
void Log::Wrn(const std::string& text) {
    engine::EngineLog::Warning(text);
}
void Log::Err(const std::string& text) {
    engine::EngineLog::Error(text);
}
#else
void Log::Msg(const std::string&) {}
void Log::Wrn(const std::string&) {}
void Log::Err(const std::string&) {}
#endif

}  // namespace archipel
