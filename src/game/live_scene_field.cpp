/*
 * Adapts the scene's field calls onto one CGameField held by shared pointer, forwarding each board
 * call unchanged, while the artefact, trophy and fragment calls go to the CGlove singleton instead
 * of the field. It also defines c3DGame::Instance, which builds the program's game around a
 * CLiveSceneField on first use.
 */
#include "game/live_scene_field.h"

#include "field/game_field.h"
#include "field/glove.h"
#include "field/reachable_state.h"
#include "game/c3d_game.h"

// The field is made once here and never replaced, so every forward below has a field to call.
CLiveSceneField::CLiveSceneField() : _field(std::make_shared<CGameField>()) {}

CLiveSceneField::~CLiveSceneField() = default;

// The background callback is handed on to the field, which calls it with the level's node as it
// sees fit.
bool CLiveSceneField::LoadLevel(const std::string& path, const std::function<void(const CXMLNode&)>& load_background) {
    return _field->LoadLevel(path, load_background);
}
void CLiveSceneField::ClearLevel() { _field->ClearLevel(); }
void CLiveSceneField::RestartLevel() { _field->RestartLevel(); }
bool CLiveSceneField::IsLevelStarting() const { return _field->IsLevelStarting(); }
void CLiveSceneField::StartLevelAfresh() { _field->StartLevelAfresh(); }
void CLiveSceneField::Update() { _field->Update(); }
void CLiveSceneField::Render() { _field->Render(); }
void CLiveSceneField::OnBallMove() { _field->OnBallMove(); }
void CLiveSceneField::OnGameStateChanged(int state) { _field->OnGameStateChanged(state); }
void CLiveSceneField::QueueLevelEndSteps() { _field->QueueLevelEndSteps(); }
void CLiveSceneField::QueueLifeLostSteps() { _field->QueueLifeLostSteps(); }
bool CLiveSceneField::ProcessEndIteration() { return _field->ProcessEndIteration(); }
bool CLiveSceneField::NeedShowBeginEpisode() const { return _field->NeedShowBeginEpisode(); }
void CLiveSceneField::SetShowBeginEpisode(bool show) { _field->SetShowBeginEpisode(show); }
void CLiveSceneField::TakeHammer() { _field->TakeHammer(); }
void CLiveSceneField::UseEgg() { _field->UseEgg(); }
void CLiveSceneField::UseFeather() { _field->UseFeather(); }
LevelStatistics CLiveSceneField::GetLevelStatistics() const { return _field->GetLevelStatistics(); }
bool CLiveSceneField::GetHintSource(const HintInfo& hint, CVector2& point) { return _field->GetHintSource(hint, point); }
void CLiveSceneField::SetPraiseArea(const CFloatRect& area) { _field->SetPraiseArea(area); }
bool CLiveSceneField::Serialize(CXMLFile& document, CXMLNode& parent) { return _field->Serialize(document, parent); }
bool CLiveSceneField::Deserialize(const CXMLNode& node) { return _field->Deserialize(node); }
// The field's last stage: the scene takes the level as won from there.
bool CLiveSceneField::IsAtLevelEnd() const { return _field->GetStage() == 3; }

// Records the tool credits the field restored before the free KeepReachableState judges the board;
// the :: prefix is needed because, unqualified, the member of the same name would be found.
bool CLiveSceneField::KeepReachableState(ReachableContext& context) {
    context.tool_credits_read = _field->GetRestoredToolCredits();
    return ::KeepReachableState(*_field, context);
}
// The debug calls go straight to the field, with no checks of their own.
void CLiveSceneField::DebugGiveTool(int tool, int amount) { _field->DebugGiveTool(tool, amount); }
void CLiveSceneField::DebugPlaceBonus(int type) { _field->DebugPlaceBonus(type); }
void CLiveSceneField::DebugPlaceBird() { _field->DebugPlaceBird(); }
void CLiveSceneField::DebugStartMixer() { _field->DebugStartMixer(); }
void CLiveSceneField::DebugDropRow() { _field->DebugDropRow(); }
bool CLiveSceneField::DebugWinLevel() { return _field->DebugWinLevel(); }

void CLiveSceneField::AddTrophy(int glove_base_id) { CGlove::Instance().AddTrophy(glove_base_id); }
void CLiveSceneField::SetActiveArtefact(int glove_base_id) { CGlove::Instance().SetActiveArtefact(glove_base_id); }
// The glove's own update runs before its flying fragments are moved.
void CLiveSceneField::UpdateArtefacts() {
    CGlove& glove = CGlove::Instance();
    glove.Update();
    glove.UpdateFlyingFragments();
}
void CLiveSceneField::RenderArtefacts() { CGlove::Instance().Render(); }
void CLiveSceneField::RenderFlyingFragments() { CGlove::Instance().RenderFlyingFragments(); }
// The completed artefact flies out to the trophy room.
void CLiveSceneField::StartTreasureFlight() { CGlove::Instance().StartTreasureFlight(true); }
bool CLiveSceneField::IsArtefactsIdle() { return CGlove::Instance().IsIdle(); }
void CLiveSceneField::SetArtefactFragments(int count) { CGlove::Instance().SetFragmentCount(count); }
void CLiveSceneField::ResetArtefacts() { CGlove::Instance().ResetArtefacts(); }
void CLiveSceneField::ClearArtefacts() { CGlove::Instance().Clear(); }

// The program's scene is made here, beside the live field it drives, so that
// the scene links without the puzzle field where a stand-in serves.
c3DGame& c3DGame::Instance() {
    // The game is created only when g_Game holds none, so every later call returns the same
    // object.
    if (!g_Game.Get()) g_Game.Reset(std::make_unique<c3DGame>(std::make_unique<CLiveSceneField>()));
    return *g_Game.Get();
}
