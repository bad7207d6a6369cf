#include "frontend/WindowView.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <imgui_internal.h>

#include "core/common/NumberUtils.h"
#include "core/ui/Button.h"
#include "core/ui/CanvasGroup.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowManager.h"
#include "core/ui/WindowTween.h"
#include "frontend/RichTextView.h"
#include "frontend/Theme.h"
#include "frontend/model/Captions.h"
#include "frontend/model/ItemGlyph.h"
#include "frontend/model/RichText.h"

namespace archipel::frontend {

namespace {

constexpr ImGuiWindowFlags kWindowFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                          ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                          ImGuiWindowFlags_NoSavedSettings;

// Keys the window header already shows, or that only tools read.
bool IsHeaderKey(const std::string& key) {
    return key == "title" || key == "visible" || key == "buttons" || key == "inputs";
}

// Ids and pictures mean nothing to a player: kept for the console, not drawn.
bool IsQuietKey(const std::string& key) {
    // Ids, pictures and the machine side of window models (button states, sliders, record ids)
    // that the console shows but a player does not read.
    static const char* const kQuiet[] = {
        "id",        "ID",        "templateID", "icon",         "picture",       "frame",
        "sprite",    "name",      "object",     "labelColor",   "color",         "shaking",
        "generator", "template",  "layout",     "wheelPlaying", "storageSlider", "beltSlider",
        "full",      "sell",      "motivate",   "pause",        "quickUpgrades", "upgrade",
        "figure",    "motivated", "paused",     "producing",    "requirement",   nullptr};
    for (const char* const* k = kQuiet; *k; ++k)
        if (key == *k) return true;
    return false;
}

bool IsItemKey(const std::string& key) {
    return key == "item" || key == "itemID" || key == "currency" || key == "producedItem";
}

std::string NumberText(const nlohmann::ordered_json& value) {
    if (value.is_number_integer() || value.is_number_unsigned()) return value.dump();
    return NumberUtils::Format(value.get<double>());
}

std::string ScalarText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "yes" : "no";
    if (value.is_number()) return NumberText(value);
    if (value.is_null()) return "-";
    return value.dump();
}

// A value as the player reads it: biomes by name, the rest as it stands.
std::string ValueText(const std::string& key, const nlohmann::ordered_json& value) {
    if (key == "biome" && value.is_number_integer()) {
        static const char* const kBiomes[] = {"Grass", "Winter", "Sand", "Volcano"};
        const int biome = value.get<int>();
        if (biome >= 0 && biome < 4) return kBiomes[biome];
    }
    return ScalarText(value);
}

std::string ItemText(uint64_t itemID) {
    const ItemGlyph glyph = ItemGlyph::ForItem(itemID);
    if (glyph.itemID == 0) return std::to_string(itemID);
    return glyph.sprite >= 0 ? fmt::format("<sprite={}> {}", glyph.sprite, glyph.title) : glyph.title;
}

bool Hidden(const nlohmann::ordered_json& value) {
    if (!value.is_object()) return false;
    auto it = value.find("visible");
    return it != value.end() && it->is_boolean() && !it->get<bool>();
}

}  // namespace

UIWindow* WindowView::Topmost(WindowManager& windows) {
    for (auto it = windows.openedWindows.rbegin(); it != windows.openedWindows.rend(); ++it)
        if ((*it)->type != WindowType::Widget) return *it;
    return nullptr;
}

void WindowView::Press(UIWindow& window, const std::string& button, const std::vector<std::string>& args) {
    const auto result = window.Press(button, args);
    lastError_ =
        result.Ok() ? std::string() : fmt::format("{}: {}", ButtonCaption(button, ""), result.message);
}

void WindowView::Draw(WindowManager& windows, ImVec2 screen) {
    // The boot opens every window for a frame to warm it up; that is not for the player's eyes.
    if (windows.isDuringPrewarm) return;
    for (auto* object : windows.DrawingOrder()) {
        if (!object->ActiveInHierarchy()) continue;
        if (object == windows.popupBG.Get()) {
            DrawDimmer(windows, *object, screen);
            continue;
        }
        auto* window = object->GetComponent<UIWindow>();
        if (!window || window->type == WindowType::Widget) continue;
        const auto* tween = window->Tween();
        if (!window->IsOpen() && !(tween && tween->IsPlaying())) continue;
        DrawWindow(*window, screen);
    }
}

void WindowView::DrawDimmer(WindowManager& windows, engine::GameObject& background, ImVec2 screen) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(screen);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, Theme::ColorVec(0x0A101880u));
    const std::string id = fmt::format("##dim{}", background.InstanceId());
    if (ImGui::Begin(id.c_str(), nullptr, kWindowFlags | ImGuiWindowFlags_NoScrollbar)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImGui::SetCursorPos(ImVec2(0, 0));
        // A click on the background: the scene's button when it has one, as a tap would.
        if (ImGui::InvisibleButton("##dimmer", screen)) {
            if (auto* button = background.GetComponent<Button>())
                button->Click();
            else
                windows.OnPopupBGClicked();
        }
    }
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

void WindowView::DrawWindow(UIWindow& window, ImVec2 screen) {
    const Json described = window.Describe();
    const Json content = described.contains("content") ? described["content"] : Json::object();
    const bool panel = window.type == WindowType::Panel;

    float alpha = 1.f;
    if (auto* group = window.gameObject().GetComponent<CanvasGroup>())
        alpha = std::clamp(group->alpha, 0.f, 1.f);

    const ImVec2 centre(screen.x * 0.5f, (screen.y + 64.f) * 0.5f);
    ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (panel) {
        ImGui::SetNextWindowSize(ImVec2(std::min(screen.x - 80.f, 980.f), screen.y - 120.f));
    } else {
        ImGui::SetNextWindowSizeConstraints(ImVec2(std::min(screen.x - 60.f, 540.f), 120.f),
                                            ImVec2(std::min(screen.x - 60.f, 720.f), screen.y - 100.f));
    }
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, std::max(0.05f, alpha));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(22.f, 18.f));
    const std::string id = fmt::format("##window{}", window.gameObject().InstanceId());
    const ImGuiWindowFlags flags = kWindowFlags | (panel ? 0 : ImGuiWindowFlags_AlwaysAutoResize);
    if (ImGui::Begin(id.c_str(), nullptr, flags)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImGui::BeginDisabled(!window.Interactable());
        buttonNames_.clear();
        shownInEntries_.clear();
        for (const auto& state : window.ListButtons()) buttonNames_.push_back(state.name);

        // Header: the title, and the close cross when the window has a close button.
        const std::string title = content.contains("title") && content["title"].is_string()
                                      ? content["title"].get<std::string>()
                                      : WindowCaption(window.DisplayName());
        const auto buttons = window.ListButtons();
        const auto close = std::find_if(buttons.begin(), buttons.end(),
                                        [](const auto& b) { return b.name == "Close" && b.visible; });
        RichTextView::Text(title, Theme::kAccent, 24.f, true);
        if (close != buttons.end()) {
            ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 34.f);
            ImGui::SetCursorPosY(14.f);
            ImGui::PushStyleColor(ImGuiCol_Button, Theme::ColorVec(0x00000000u));
            ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Theme::ColorVec(0xE8503A90u));
            if (ImGui::Button("X##close", ImVec2(34.f, 30.f))) Press(window, "Close");
            ImGui::PopStyleColor(2);
        }
        ImGui::Separator();
        ImGui::Spacing();

        const float footer = 64.f;
        if (panel) ImGui::BeginChild("##body", ImVec2(0, -footer), false);
        DrawContent(window, content, 0);
        if (panel) ImGui::EndChild();

        // The window's buttons, but those the header or an entry already shows.
        ImGui::Spacing();
        bool first = true;
        ImGui::PushFont(Theme::Bold());
        for (const auto& state : buttons) {
            if (!state.visible || state.name == "Close") continue;
            if (state.name == "Sell" || state.name == "SellAll" || state.name == "Slider") continue;
            if (std::find(shownInEntries_.begin(), shownInEntries_.end(), state.name) !=
                shownInEntries_.end())
                continue;
            if (!first) ImGui::SameLine();
            first = false;
            const std::string caption = ButtonCaption(state.name, state.label);
            ImGui::BeginDisabled(!state.enabled);
            const std::string id = "##button_" + state.name;
            const ImVec2 extent = ImGui::CalcTextSize(PlainText(caption).c_str());
            if (RichTextView::Button(id.c_str(), caption, ImVec2(std::max(120.f, extent.x + 40.f), 40.f)))
                Press(window, state.name);
            ImGui::EndDisabled();
        }
        ImGui::PopFont();
        if (!lastError_.empty() && ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows))
            RichTextView::Text(lastError_, 0xFF9A8AFFu, 14.f);
        ImGui::EndDisabled();
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
}

void WindowView::Say(std::string_view text, uint32_t color, float size, bool bold) const {
    RichTextView::Text(text, color, size, bold, wrapWidth_);
}

void WindowView::DrawContent(UIWindow& window, const Json& content, int depth) {
    if (!content.is_object()) return;
    for (const auto& [key, value] : content.items()) {
        if (IsHeaderKey(key) && depth == 0) continue;
        DrawValue(window, key, value, depth);
    }
}

void WindowView::DrawValue(UIWindow& window, const std::string& key, const Json& value, int depth) {
    if (IsQuietKey(key) || Hidden(value)) return;
    const std::string caption = FieldCaption(key);
    if (value.is_array()) {
        if (value.empty()) return;
        const bool objects =
            std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_object(); });
        if (!objects) {
            std::string line;
            for (const auto& v : value) line += (line.empty() ? "" : ", ") + ScalarText(v);
            Say(fmt::format("<color=#B8C2CC>{}:</color> {}", caption, line));
            return;
        }
        if (depth == 0) Say(caption, Theme::kTextDim, 14.f, true);
        int index = 0;
        for (const auto& entry : value) DrawEntry(window, entry, depth + 1, index++);
        return;
    }
    if (value.is_object()) {
        // A text element ({"text", "color"}) or an icon ({"itemID", "label"}) of the window.
        if (value.contains("text") && value["text"].is_string()) {
            uint32_t color = 0;
            if (value.contains("color") && value["color"].is_string())
                color = ParseTagColor(value["color"].get<std::string>()).value_or(0);
            const std::string text = value["text"].get<std::string>();
            if (!text.empty()) Say(text, color);
            return;
        }
        if (value.contains("itemID") && value["itemID"].is_number_unsigned()) {
            const std::string label = value.contains("label") ? ScalarText(value["label"]) : std::string();
            Say(fmt::format("{} {}", ItemText(value["itemID"].get<uint64_t>()), label));
            return;
        }
        if (depth == 0) Say(caption, Theme::kTextDim, 14.f, true);
        ImGui::Indent(12.f);
        DrawContent(window, value, depth + 1);
        DrawEntryControls(window, value);
        ImGui::Unindent(12.f);
        return;
    }
    if (IsItemKey(key) && value.is_number_unsigned()) {
        Say(fmt::format("<color=#B8C2CC>{}:</color> {}", caption, ItemText(value.get<uint64_t>())));
        return;
    }
    const std::string text = ValueText(key, value);
    if (key == "description" || key == "text" || key == "message" || key == "body") {
        Say(text);
        return;
    }
    Say(fmt::format("<color=#B8C2CC>{}:</color> {}", caption, text));
}

void WindowView::DrawEntry(UIWindow& window, const Json& entry, int depth, int index) {
    if (Hidden(entry)) return;
    ImGui::PushID(index);
    ImGui::PushID(depth);
    // A card: the entry's contents on a lighter ground, as tall as they are. The ground is drawn
    // after the contents (on a lower channel), once their height is known.
    ImDrawList& list = *ImGui::GetWindowDrawList();
    ImDrawListSplitter splitter;
    splitter.Split(&list, 2);
    splitter.SetCurrentChannel(&list, 1);
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    constexpr float kPad = 12.f;
    ImGui::BeginGroup();
    ImGui::Dummy(ImVec2(width, kPad * 0.5f));
    ImGui::Indent(kPad);
    const float previousWrap = wrapWidth_;
    wrapWidth_ = width - kPad * 2.f;

    std::string title;
    if (entry.contains("title") && entry["title"].is_string()) title = entry["title"].get<std::string>();
    if (!title.empty() && entry.contains("item") && entry["item"].is_number_unsigned()) {
        const ItemGlyph glyph = ItemGlyph::ForItem(entry["item"].get<uint64_t>());
        if (glyph.sprite >= 0) title = fmt::format("<sprite={}> {}", glyph.sprite, title);
    }
    if (!title.empty()) RichTextView::Text(title, 0, 18.f, true, wrapWidth_);
    if (entry.contains("description") && entry["description"].is_string())
        RichTextView::Text(entry["description"].get<std::string>(), Theme::kTextDim, 0.f, false, wrapWidth_);
    // The entry's other plain facts on one line; lists and records below it.
    std::string facts;
    for (const auto& [key, value] : entry.items()) {
        if (key == "title" || key == "description" || key == "buttons" || key == "inputs" || key == "visible")
            continue;
        if ((key == "item" && !title.empty()) || IsQuietKey(key)) continue;
        if (value.is_object() || value.is_array()) continue;
        std::string text = IsItemKey(key) && value.is_number_unsigned() ? ItemText(value.get<uint64_t>())
                                                                        : ValueText(key, value);
        // A no-break space keeps each caption with its value when the line wraps.
        facts += fmt::format("{}<color=#B8C2CC>{}:</color>\u00A0{}", facts.empty() ? "" : "    ",
                             FieldCaption(key), text);
    }
    if (!facts.empty()) RichTextView::Text(facts, 0, 15.f, false, wrapWidth_);
    for (const auto& [key, value] : entry.items())
        if ((value.is_object() || value.is_array()) && key != "buttons" && key != "inputs")
            DrawValue(window, key, value, depth);
    DrawEntryControls(window, entry);
    // The window's button named after the entry is the entry's own (a building kind's "buy").
    if (entry.contains("name") && entry["name"].is_string()) {
        const std::string name = entry["name"].get<std::string>();
        if (const auto* button = window.FindButton(name); button && button->visible) {
            const auto state = window.StateOf(*button);
            ImGui::BeginDisabled(!state.enabled);
            if (RichTextView::Button("##own", ButtonCaption(state.name, state.label)))
                Press(window, state.name);
            ImGui::EndDisabled();
            shownInEntries_.push_back(name);
        }
    }
    wrapWidth_ = previousWrap;
    ImGui::Unindent(kPad);
    ImGui::Dummy(ImVec2(width, kPad * 0.5f));
    ImGui::EndGroup();
    splitter.SetCurrentChannel(&list, 0);
    const ImVec2 end(start.x + width, ImGui::GetItemRectMax().y);
    list.AddRectFilled(start, end, Theme::Color(Theme::kPanelLight), 8.f);
    list.AddRect(start, end, Theme::Color(0x5B7A9960u), 8.f);
    splitter.Merge(&list);
    ImGui::PopID();
    ImGui::PopID();
}

void WindowView::DrawEntryControls(UIWindow& window, const Json& entry) {
    bool first = true;
    auto sameLine = [&first] {
        if (!first) ImGui::SameLine();
        first = false;
    };
    auto words = [](const Json& args) {
        std::vector<std::string> out;
        if (args.is_array())
            for (const auto& a : args) out.push_back(a.is_string() ? a.get<std::string>() : ScalarText(a));
        return out;
    };

    if (auto it = entry.find("buttons"); it != entry.end() && it->is_array()) {
        int i = 0;
        for (const auto& b : *it) {
            if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) continue;
            const std::string name = b["name"].get<std::string>();
            const std::string label = b.value("label", std::string());
            sameLine();
            ImGui::PushID(i++);
            ImGui::BeginDisabled(!b.value("enabled", true));
            if (RichTextView::Button("##entry_button", ButtonCaption(name, label)))
                Press(window, name, words(b.value("args", Json::array())));
            ImGui::EndDisabled();
            ImGui::PopID();
        }
    }
    if (auto it = entry.find("inputs"); it != entry.end() && it->is_array()) {
        int i = 0;
        for (const auto& input : *it) {
            if (!input.is_object() || !input.contains("button")) continue;
            const std::string button = input["button"].get<std::string>();
            const std::string kind = input.value("kind", std::string("text"));
            const std::string label = input.value("label", ButtonCaption(button, ""));
            std::vector<std::string> args = words(input.value("args", Json::array()));
            ImGui::PushID(100 + i++);
            if (kind == "slider") {
                float value = input.value("value", 0.f);
                ImGui::SetNextItemWidth(220.f);
                if (ImGui::SliderFloat(label.c_str(), &value, input.value("min", 0.f),
                                       input.value("max", 1.f))) {
                    args.push_back(fmt::format("{}", value));
                    Press(window, button, args);
                }
            } else {
                const std::string key =
                    fmt::format("{}:{}:{}", window.gameObject().InstanceId(), button, fmt::join(args, " "));
                std::string& text = typed_[key];
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
                ImGui::SetNextItemWidth(120.f);
                const int flags = kind == "number" ? ImGuiInputTextFlags_CharsDecimal : 0;
                if (ImGui::InputText("##value", buffer, sizeof buffer, flags)) text = buffer;
                ImGui::SameLine();
                if (RichTextView::Button("##entry_input", label)) {
                    if (!text.empty()) args.push_back(text);
                    Press(window, button, args);
                }
            }
            ImGui::PopID();
        }
    }
    // The storage's rows: an item entry of a window that sells by item.
    if (auto it = entry.find("item"); it != entry.end() && it->is_number_unsigned()) {
        const std::string item = std::to_string(it->get<uint64_t>());
        auto has = [this](const char* name) {
            return std::find(buttonNames_.begin(), buttonNames_.end(), name) != buttonNames_.end();
        };
        if (has("Slider") && entry.contains("slider") && entry["slider"].is_number()) {
            float value = entry["slider"].get<float>();
            ImGui::SetNextItemWidth(200.f);
            if (ImGui::SliderFloat("##share", &value, 0.f, 1.f, "%.2f"))
                Press(window, "Slider", {item, fmt::format("{}", value)});
            first = false;
        }
        if (has("Sell")) {
            sameLine();
            const std::string caption = entry.contains("sellText") ? ScalarText(entry["sellText"]) : "Sell";
            if (RichTextView::Button("##sell", caption)) Press(window, "Sell", {item});
        }
        if (has("SellAll")) {
            sameLine();
            if (ImGui::Button("Sell all##sellall")) Press(window, "SellAll", {item});
        }
    }
}

}  // namespace archipel::frontend
