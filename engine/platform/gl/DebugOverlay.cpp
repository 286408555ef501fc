#include "engine/platform/gl/DebugOverlay.h"

#include "engine/platform/gl/Client.h"
#include "engine/platform/gl/SceneRenderer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace wh {

DebugOverlay::~DebugOverlay() { shutdown(); }

void DebugOverlay::toggle(SDL_Window* window, void* glContext) {
  if (!started_) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    started_ = true;
  }
  visible_ = !visible_;
}

void DebugOverlay::processEvent(const SDL_Event& e) {
  if (started_ && visible_) ImGui_ImplSDL2_ProcessEvent(&e);
}

void DebugOverlay::draw(const FrameTiming& timing, const RenderStats& stats, const std::string& renderer, float dt) {
  if (!started_ || !visible_) return;
  if (dt > 0) fps_ = fps_ <= 0 ? 1.0f / dt : fps_ * 0.95f + 0.05f / dt;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("Windhop", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing |
                   ImGuiWindowFlags_NoNav);
  ImGui::Text("%.1f frames per second", static_cast<double>(fps_));
  ImGui::Text("simulation %.2f ms, drawing %.2f ms", timing.simulationSeconds * 1000.0, timing.drawingSeconds * 1000.0);
  ImGui::Text("%d cameras, %d draw calls, %lld triangles", stats.cameras, stats.drawCalls, stats.triangles);
  ImGui::TextUnformatted(renderer.c_str());
  ImGui::TextUnformatted("F3 hides this");
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugOverlay::shutdown() {
  if (!started_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  started_ = false;
  visible_ = false;
}

}  // namespace wh
