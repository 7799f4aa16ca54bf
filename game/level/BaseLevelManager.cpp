#include "game/level/BaseLevelManager.h"

#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "game/level/LevelView.h"
#include "game/player/BasePlayerPm.h"
#include "game/player/PlayerPm.h"
#include "game/units/Commander.h"

void DisposalList::Add(engine::DisposablePtr disposable) {
    if (disposable) _items.push_back(std::move(disposable));
}

void DisposalList::DisposeAll() {
    auto items = std::move(_items);
    _items.clear();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        try {
            (*it)->Dispose();
        } catch (...) {
            engine::LogUnhandled("DisposalList.DisposeAll");
        }
    }
}

BaseLevelManager::BaseLevelManager(Ctx ctx)
    : _ctx(std::move(ctx)), _lifetime(std::make_shared<engine::CancellationTokenSource>()) {}

BaseLevelManager::~BaseLevelManager() = default;

DifficultyType BaseLevelManager::GradeFor(int, int) { return DifficultyType::Medium; }

void BaseLevelManager::Inject(engine::di::Container&) {}
void BaseLevelManager::Init() {}
void BaseLevelManager::EndLevelEvent(const std::string&) {}
void BaseLevelManager::StartLevelEvent() {}
void BaseLevelManager::SetupCamera() {}
void BaseLevelManager::StartLevel() {}
void BaseLevelManager::SetCamera() {}
void BaseLevelManager::SetThirdPersonFollow() {}
void BaseLevelManager::UpdateSubCamera(bool) {}
void BaseLevelManager::SetCameraPosition(bool) {}
void BaseLevelManager::StopCameraAnimation(bool) {}
void BaseLevelManager::UpdateCameraSettings(engine::Ref<engine::VirtualCamera>, engine::Vector3, float, float, float) {}
void BaseLevelManager::Reload() {}
void BaseLevelManager::CheckCanWinLevel() {}
void BaseLevelManager::LoadPlayer() {}
void BaseLevelManager::LoadStep() {}
void BaseLevelManager::LoadWave() {}
void BaseLevelManager::LoadNewWave() {}
void BaseLevelManager::ActiveEnemy(bool) {}
void BaseLevelManager::ActiveShotEnemy(bool) {}
void BaseLevelManager::LoadNewStep() {}
void BaseLevelManager::WinLevel() {}
void BaseLevelManager::LoseLevel() {}
void BaseLevelManager::UnloadStep() { _stepDisposables.DisposeAll(); }
void BaseLevelManager::UnloadWave() { _waveDisposables.DisposeAll(); }
void BaseLevelManager::UnloadLevel() { _levelDisposables.DisposeAll(); }
void BaseLevelManager::CalculateDeltaPower() {}
void BaseLevelManager::ChooseDifficulty() {}
void BaseLevelManager::AdReward() {}
void BaseLevelManager::ShowHideMobileButtons() {}
void BaseLevelManager::ShowDebug(bool) {}
engine::Task<> BaseLevelManager::SetupEquippedWeaponFirstTime(engine::Ref<engine::Transform>) { co_return; }
void BaseLevelManager::CreateCommander() {}
void BaseLevelManager::GoNextPoint() {}
void BaseLevelManager::LoadLevelSelection() {}
void BaseLevelManager::LockCursor() {}
void BaseLevelManager::UnlockCursor() {}
void BaseLevelManager::StartLevelTimer() {}
void BaseLevelManager::StopLevelTimer() {}
bool BaseLevelManager::StartWindowPending() const { return false; }
const BaseWaypoint* BaseLevelManager::CurrentWaypoint() const { return nullptr; }
const BaseWave* BaseLevelManager::CurrentWave() const { return nullptr; }
void BaseLevelManager::OnDispose() {}
void BaseLevelManager::RequestLevelFile(const std::string&, std::function<void(BaseLevelHolder)>) {}
engine::CancellationToken BaseLevelManager::lifetimeToken() const { return _lifetime->token(); }
BaseLevelManager::SoftCurrencyEntry BaseLevelManager::FindSoftCurrency(const std::vector<ItemCount>&) { return {}; }
int BaseLevelManager::NextCyclic(int index, int last) { return index >= last ? 0 : index + 1; }
int BaseLevelManager::CampaignEntryIndex() const { return 0; }
int BaseLevelManager::CompanyLevel() const { return 0; }
void BaseLevelManager::AddSoftCurrency(int) {}
void BaseLevelManager::PayItems(const std::vector<ItemCount>&) {}
void BaseLevelManager::HideGameplayCanvases() {}
void BaseLevelManager::StopPlayerInput() {}
void BaseLevelManager::ShowWinReward(const std::vector<ItemCount>&) {}
void BaseLevelManager::ShowLoseReward(const std::vector<ItemCount>&) {}
ISceneLoader* BaseLevelManager::SceneLoader() const { return _sceneLoader.get(); }
void BaseLevelManager::OnEscape() {}
void BaseLevelManager::OnTab() {}
void BaseLevelManager::OnWindowHidden(const engine::Ref<BaseWindow>&) {}
void BaseLevelManager::KillTween(std::shared_ptr<engine::Tween>& tween) {
    if (auto t = std::move(tween)) t->Kill();
}
void BaseLevelManager::AppendDelayedTrigger() {}
