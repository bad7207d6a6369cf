/*
 * Turns a command line into an entry with its answer or error text, and draws the entries above an
 * input field. The quick buttons and the field both go through Run, which adds to the list and
 * asks for a scroll. Run is called before or after the loop over the entries, so the list does not
 * change while it is read.
 */
#include "frontend/DebugPanel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "frontend/Theme.h"

namespace archipel::frontend {

namespace {
constexpr size_t kMaxEntries = 200;
constexpr size_t kMaxAnswerChars = 6000;
}  // namespace

void DebugPanel::Run(const std::string& line) {
    if (line.empty()) return;
    Entry entry;
    entry.command = line;
    try {
        const auto answer = runner_(line);
        // A command without an answer leaves no entry.
        if (!answer) return;
        // Throws when the answer is not an object or "ok" is not a boolean; the catch below then
        // shows that as a failed entry.
        entry.ok = answer->value("ok", false);
        // With the replace handler, invalid UTF-8 in an answer becomes a replacement character
        // instead of an exception.
        entry.answer = answer->dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        entry.ok = false;
        entry.answer = e.what();
    }
    // Long answers (the whole save) stay readable: their start is enough on screen.
    if (entry.answer.size() > kMaxAnswerChars)
        entry.answer = entry.answer.substr(0, kMaxAnswerChars) + "\n...";
    entries_.push_back(std::move(entry));
    while (entries_.size() > kMaxEntries) entries_.pop_front();
    history_.push_back(line);
    scrollDown_ = true;
}

void DebugPanel::Draw() {
    if (!visible_) return;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(screen.x - 20.f, 80.f), ImGuiCond_Appearing, ImVec2(1.f, 0.f));
    ImGui::SetNextWindowSize(ImVec2(560.f, screen.y - 160.f), ImGuiCond_Appearing);
    ImGui::SetNextWindowBgAlpha(0.97f);
    if (ImGui::Begin("Debug console (F1)", &visible_, ImGuiWindowFlags_NoSavedSettings)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        static const char* const kQuick[] = {
            "help",   "level", "windows", "state /inventory", "grant soft 1000", "grant hard 50",
            "run 10", "save",  nullptr};
        for (const char* const* q = kQuick; *q; ++q) {
            if (q != kQuick) ImGui::SameLine();
            // A label 60 pixels wide needs 84 left on the row, else it starts a new one.
            if (ImGui::GetContentRegionAvail().x < ImGui::CalcTextSize(*q).x + 24.f) ImGui::NewLine();
            if (ImGui::SmallButton(*q)) Run(*q);
        }
        ImGui::Separator();
        ImGui::BeginChild("##answers", ImVec2(0, -40.f), false, ImGuiWindowFlags_HorizontalScrollbar);
        ImGui::PushFont(Theme::Small());
        for (const auto& entry : entries_) {
            ImGui::TextColored(Theme::ColorVec(Theme::kAccent), "> %s", entry.command.c_str());
            ImGui::PushStyleColor(ImGuiCol_Text, Theme::ColorVec(entry.ok ? Theme::kText : 0xFF9A8AFFu));
            ImGui::TextUnformatted(entry.answer.c_str());
            ImGui::PopStyleColor();
        }
        ImGui::PopFont();
        // Only after a new answer, so that the tester can scroll back in between.
        if (scrollDown_) ImGui::SetScrollHereY(1.f);
        scrollDown_ = false;
        ImGui::EndChild();

        ImGui::SetNextItemWidth(-1.f);
        if (ImGui::IsWindowAppearing() || focusInput_) ImGui::SetKeyboardFocusHere();
        focusInput_ = false;
        if (ImGui::InputText("##command", input_, sizeof input_, ImGuiInputTextFlags_EnterReturnsTrue)) {
            Run(input_);
            input_[0] = '\0';
            // Enter ends the editing, so the next frame gives the field the focus again.
            focusInput_ = true;
        }
    }
    ImGui::End();
}

}  // namespace archipel::frontend
