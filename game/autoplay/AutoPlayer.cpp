#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/gameplay/UnitView.h"
#include "game/level/BaseLevelManager.h"
#include "game/level/LevelInstaller.h"
#include "game/player/PlayerPm.h"
#include "game/player/PlayerController.h"
#include "game/shooter/AimController.h"
#include "game/shooter/FollowTarget.h"
#include "game/shooter/InteractiveWeapon.h"
#include "game/shooter/ShootBehaviour.h"
#include "game/ui/GUIView.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/ButtonTrigger.h"
#include "game/ui/plates/MissionPlateView.h"
#include "game/ui/shop/UpgradeWeaponWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/StartShoutoutWindow.h"
#include "game/ui/windows/TutorBlockWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/units/PointBarController.h"

namespace {

constexpr const char* kFire = "<Mouse>/leftButton";
constexpr const char* kGrenade = "<Keyboard>/g";
constexpr const char* kMedKit = "<Keyboard>/f";
// Degrees per pixel when the look gives no figure of its own.
constexpr float kFallbackDegreesPerPixel = 0.1f;
// Share of the remaining angle corrected per frame: the look answers a frame late.
constexpr float kAimGain = 0.6f;
constexpr float kHeadShare = 0.6f;  // targets aimed at the head rather than the body
// The touch scheme's fingers. The one on a HUD button goes down while no other is, so it is the
// primary touch the interface answers; the look finger drags beside it.
constexpr int kButtonFinger = 0;
constexpr int kLookFinger = 1;
// Where the look finger rests, as a share of the screen, clear of the HUD's buttons, and how far
// it drags before it lifts and starts again.
constexpr float kLookHomeX = 0.35f;
constexpr float kLookHomeY = 0.55f;
constexpr float kLookReach = 0.25f;  // of the screen's height

struct Angles {
    float yaw;
    float pitch;  // positive looks down, as the look's pitch
};

Angles AnglesOf(const engine::Vector3& d) {
    return {std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg,
            -std::asin(engine::Mathf::Clamp(d.y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg};
}

float WrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

engine::Vector3 CentreOf(const engine::Component* part) {
    if (!part) return engine::Vector3{};
    if (const auto* collider = part->gameObject().GetComponent<engine::Collider>()) return collider->bounds().center;
    return part->transform().position();
}

bool Usable(const BasicButton* button) {
    if (!button || !button->gameObject().activeInHierarchy()) return false;
    const engine::Button* standard = button->button.get();
    return !standard || standard->IsInteractable();
}

int Count(const std::shared_ptr<engine::IntReactiveProperty>& count) { return count ? count->Value() : 0; }

// Shown, and its panel has come to rest: a click during the slide would land where the button was.
bool Settled(const BaseWindow& window) {
    const engine::RectTransform* panel = window._mainView.get();
    if (!panel) return true;
    const engine::Vector2 at = panel->anchoredPosition();
    return std::abs(at.x - window.shownPos.x) < 0.5f && std::abs(at.y - window.shownPos.y) < 0.5f;
}

}  // namespace

AutoPlayer& AutoPlayer::Create(const Options& options) {
    engine::GameObject& object = engine::GameObject::Create("AutoPlayer");
    engine::DontDestroyOnLoad(object);
    AutoPlayer& player = object.AddComponent<AutoPlayer>();
    player.SetOptions(options);
    return player;
}

const char* AutoPlayer::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Menu: return "menu";
        case Phase::StartWindow: return "start window";
        case Phase::Running: return "running";
        case Phase::AtWaypoint: return "at waypoint";
        case Phase::Fighting: return "fighting";
        case Phase::Won: return "won";
        case Phase::Lost: return "lost";
    }
    return "?";
}

void AutoPlayer::SetOptions(const Options& options) {
    _options = options;
}

void AutoPlayer::Awake() {
    BaseMonobehaviour::Awake();
    gameObject().engine().input().AddSource(_source);
}

void AutoPlayer::OnDestroy() {
    // Nothing stays held by a player that is gone.
    engine::Input& input = gameObject().engine().input();
    input.RemoveSource(_source.get());
    if (_fireHeld || _pointerDown) input.QueueEvent(engine::InputEvent::ButtonAt(kFire, false));
    if (_grenadeHeld) input.QueueEvent(engine::InputEvent::ButtonAt(kGrenade, false));
    if (_medkitHeld) input.QueueEvent(engine::InputEvent::ButtonAt(kMedKit, false));
    if (_hudDown != Hud::None)
        input.QueueEvent(engine::InputEvent::Finger(kButtonFinger, engine::TouchPhase::Ended, _hudAt));
    if (_lookDown) input.QueueEvent(engine::InputEvent::Finger(kLookFinger, engine::TouchPhase::Ended, _lookAt));
    BaseMonobehaviour::OnDestroy();
}

void AutoPlayer::Decide(std::string what) {
    // Dropped a block at a time, so keeping the latest costs no shuffle per choice.
    if (_decisions.size() >= 2 * kKeptDecisions)
        _decisions.erase(_decisions.begin(), _decisions.begin() + static_cast<std::ptrdiff_t>(kKeptDecisions));
    _decisions.push_back({gameObject().engine().time().frameCount(), std::move(what)});
}

void AutoPlayer::ReadLevel(const BaseLevelManager* manager) {
    _readout = {};
    if (!manager || manager->isDisposed()) return;
    _readout.playerAtPoint = manager->onPlayerAtPoint();
    _readout.medKitCount = manager->medKitCount();
    _readout.grenadeCount = manager->grenadeCount();
    // A restart builds a new player model, so it is read afresh every frame.
    if (const auto& pm = manager->playerPm()) {
        _readout.health = pm->HealthReactive();
        _readout.maxHealth = pm->maxHealth();
    }
}

void AutoPlayer::Scan() {
    if (!_readoutGiven) _readout = {};
    _view = nullptr;
    _aim = nullptr;
    _follow = nullptr;
    _player = nullptr;
    _enemies.clear();
    engine::SceneManager& scenes = gameObject().engine().scenes();
    for (engine::Scene* scene : {&scenes.persistentScene(), &scenes.GetActiveScene()}) {
        for (const auto& object : scene->objects()) {
            if (!object || object->IsDestroyed() || !object->activeInHierarchy()) continue;
            object->ForEachComponent<engine::Component>([this](engine::Component& c) {
                if (!c.enabled()) return true;
                if (auto* enemy = dynamic_cast<EnemyUnitView*>(&c)) _enemies.emplace_back(enemy);
                else if (auto* view = dynamic_cast<GUIView*>(&c); view && !_view) _view = view;
                // The one a level has given its camera.
                else if (auto* aim = dynamic_cast<AimController*>(&c); aim && !_aim && aim->_mainCamera) _aim = aim;
                else if (auto* follow = dynamic_cast<FollowTarget*>(&c); follow && !_follow) _follow = follow;
                else if (auto* player = dynamic_cast<PlayerController*>(&c); player && !_player) _player = player;
                else if (auto* installer = dynamic_cast<LevelInstaller*>(&c); installer && !_readoutGiven)
                    ReadLevel(installer->levelManager().get());
                return true;
            });
        }
    }
}

void AutoPlayer::Update() {
    // A click's button goes up the frame after it went down.
    if (_pointerDown) {
        _source->Release(0, kFire);
        _pointerDown = false;
    }
    Scan();
    CountShots();
    CountKills();
    if (HandleWindows()) return;
    Fight();
}

void AutoPlayer::CountShots() {
    ShootBehaviour* shoot = _player ? _player->shotBehaviour.get() : nullptr;
    InteractiveWeapon* weapon = shoot ? shoot->ActiveWeapon() : nullptr;
    if (!weapon) {
        _lastWeapon = nullptr;
        _lastMag = -1;
        return;
    }
    // A round fired is a round gone from the magazine; a reload only adds.
    if (_lastWeapon.get() == weapon && weapon->mag < _lastMag) {
        _report.shotsFired += _lastMag - weapon->mag;
        _lastRoundTime = gameObject().engine().time().time();
    }
    _lastWeapon = weapon;
    _lastMag = weapon->mag;
}

void AutoPlayer::CountKills() {
    std::erase_if(_seen, [](const Seen& s) { return !s.view; });
    for (Seen& s : _seen) {
        if (s.dead) continue;
        const HealthInfo* health = s.view->HealthInfo();
        if (health && health->Health <= 0.0f) {
            s.dead = true;
            ++_report.killsSeen;
        }
    }
    for (const auto& enemy : _enemies) {
        if (!enemy || !Alive(*enemy)) continue;
        const bool known = std::any_of(_seen.begin(), _seen.end(), [&](const Seen& s) { return s.view == enemy; });
        if (!known) _seen.push_back({enemy, false});
    }
    // A pooled view that comes back alive is a new enemy.
    for (Seen& s : _seen)
        if (s.dead && Alive(*s.view)) s.dead = false;
}

bool AutoPlayer::HandleWindows() {
    if (!_view) return false;
    BaseWindow* open = nullptr;
    BasicButton* button = nullptr;
    Phase phase = _report.phase;
    const bool menu = _options.playFromMenu && InMenu();
    for (const auto& ref : _view->windows) {
        BaseWindow* window = ref.get();
        if (!window || !window->gameObject().activeInHierarchy() || !window->IsShown() || window->HideStarted())
            continue;
        if (dynamic_cast<StartShoutoutWindow*>(window)) {
            phase = Phase::StartWindow;
            button = window->CloseBtn().get();
        } else if (auto* lose = dynamic_cast<LoseWindow*>(window)) {
            phase = Phase::Lost;
            button = _options.restartOnLoss ? lose->_restartBtn.get() : lose->CloseBtn().get();
        } else if (dynamic_cast<WinWindow*>(window)) {
            phase = Phase::Won;
            button = window->CloseBtn().get();
        } else if (auto* shop = dynamic_cast<UpgradeWeaponWindow*>(window); shop && menu) {
            // Opened by the plate's play: its own play starts the level.
            phase = Phase::Menu;
            button = Usable(shop->_playBtn.get()) ? shop->_playBtn.get() : shop->CloseBtn().get();
        } else if (menu && !dynamic_cast<TutorBlockWindow*>(window) && window->CloseBtn()) {
            // Anything else opened over the menu is in the way.
            phase = Phase::Menu;
            button = window->CloseBtn().get();
        } else {
            continue;
        }
        open = window;
    }
    if (!open) {
        // After a result the level winds down; nothing to do until the next one starts.
        const bool result = _report.phase == Phase::Won || _report.phase == Phase::Lost;
        return result && _player && _player == _resultPlayer && !AtPoint();
    }

    if (phase != _report.phase && (phase == Phase::Won || phase == Phase::Lost)) {
        ++(phase == Phase::Won ? _report.wins : _report.losses);
        _resultPlayer = _player;
        Decide(phase == Phase::Won ? "won" : "lost");
    }
    _report.phase = phase;
    _target = nullptr;
    if (_fireHeld || _grenadeHeld || _medkitHeld || _lookDown) {
        ReleaseAll();  // the pointer's button must be up before it clicks
        return true;
    }
    // A person clicks what can be seen: not a button its window still fades in over (the result
    // windows wait a while before they show).
    if (!Settled(*open) || (button && engine::CanvasGroup::AlphaOf(button->gameObject()) < 0.99f)) return true;
    ClickOnce(button);
    return true;
}

void AutoPlayer::ClickOnce(BasicButton* button) {
    const double now = gameObject().engine().time().unscaledTime();
    if (_pointerDown || !Usable(button) || (button == _lastClicked.get() && now < _nextClickTime)) return;
    Click(*button);
    _lastClicked = button;
    _nextClickTime = now + kClickRetrySeconds;
}

bool AutoPlayer::InMenu() const {
    const GUIView* view = _view.get();
    const engine::GameObject* meta = view ? view->metaCanvas.get() : nullptr;
    return meta && meta->activeInHierarchy();
}

void AutoPlayer::PlayFromMenu() {
    // Nothing to press while a scene is on its way or the loading background covers the menu.
    if (!InMenu() || gameObject().engine().scenes().isLoading()) return;
    const GUIView& view = *_view;
    if (const auto* background = view.background.get(); background && background->gameObject().activeInHierarchy())
        return;
    // The campaign button opens the mission plate; the plate's play opens the shop.
    const MissionPlateView* plate = view.missionPlateView.get();
    if (plate && plate->gameObject().activeInHierarchy()) ClickOnce(plate->playBtn.get());
    else ClickOnce(view.companyBtn.get());
}

void AutoPlayer::Click(BasicButton& button) {
    const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    _source->MoveMouse(0, rect->screenRect().center());
    _source->Press(0, kFire);
    _pointerDown = true;
    Decide("click " + button.gameObject().name());
}

void AutoPlayer::Fight() {
    if (!_player) {
        _report.phase = Phase::Menu;
        ReleaseAll();
        if (_options.playFromMenu && !_pointerDown && !_fireHeld) PlayFromMenu();
        return;
    }
    if (!AtPoint()) {
        _report.phase = Phase::Running;
        _target = nullptr;
        _nothingSince = -1.0;
        ReleaseAll();
        return;
    }

    const double now = gameObject().engine().time().time();
    if (_medkitHeld) {
        SetMedkit(false);
    } else if (const float share = HealthShare();
               share >= 0.0f && share < _options.medkitHealth && Count(_readout.medKitCount) > 0 &&
               now >= _nextMedkitTime) {
        // A finger on the fire button comes off for the tap.
        if (_options.scheme == Scheme::Touch) SetFire(false);
        if (SetMedkit(true)) {
            ++_report.medkitsUsed;
            _nextMedkitTime = now + kMedkitCooldown;
            Decide("medkit");
        }
    }

    engine::Vector3 group;
    if (_grenadeHeld) {
        _report.phase = Phase::Fighting;
        SetFire(false);
        const bool found = GroupCentre(group);
        const float left = found ? AimAt(group) : -1.0f;
        ++_grenadeFrames;
        if (!found || (left >= 0.0f && left < kOnTargetPixels) || _grenadeFrames >= kGrenadeAimFrames) {
            SetGrenade(false);
            ++_report.grenadesThrown;
            _nextGrenadeTime = now + kGrenadeCooldown;
            Decide("throw");
        }
        return;
    }
    if (_options.throwGrenades && Count(_readout.grenadeCount) > 0 && now >= _nextGrenadeTime && GroupCentre(group)) {
        _report.phase = Phase::Fighting;
        SetFire(false);
        if (SetGrenade(true)) {
            _grenadeFrames = 0;
            _target = nullptr;
            Decide("grenade");
        }
        return;
    }

    EnemyUnitView* target = ChooseTarget();
    if (!target) {
        _report.phase = Phase::AtWaypoint;
        if (_nothingSince < 0.0) _nothingSince = now;
        // A tap: down this frame, up the next.
        const bool tap = !_fireHeld && now - _nothingSince >= kTapAfterSeconds;
        if (tap && SetFire(true)) {
            _nothingSince = now;
            Decide("tap fire");
        } else {
            SetFire(false);
        }
        return;
    }
    _nothingSince = -1.0;
    _report.phase = Phase::Fighting;
    const float left = AimAt(AimPoint(*target, _targetHead));
    if (_fireDelay > 0) --_fireDelay;
    // Once firing, a little recoil does not stop it.
    const float within = _fireHeld ? 3.0f * kOnTargetPixels : kOnTargetPixels;
    const bool shoot = left >= 0.0f && left < within && _fireDelay == 0 && !Reloading();
    if (shoot && _fireHeld && now - _lastRoundTime > kRepressAfterSeconds) {
        // Up long enough for the player to start back into cover: a press answered only on the
        // arrival at the firing spot is taken up again by the next slide out.
        SetFire(false);
        _fireRestUntil = now + kRepressRestSeconds;
        return;
    }
    SetFire(shoot && now >= _fireRestUntil);
}

void AutoPlayer::ReleaseAll() {
    SetFire(false);
    SetGrenade(false);
    SetMedkit(false);
    LiftLook();
}

bool AutoPlayer::AtPoint() const {
    if (_readout.playerAtPoint) return _readout.playerAtPoint->Value();
    return _follow && _follow->isFollowing();
}

float AutoPlayer::HealthShare() {
    if (_readout.health && _readout.maxHealth > 0.0f) return _readout.health->Value() / _readout.maxHealth;
    // The HUD's health bar, once a level has given it the player's health.
    if (!_healthBar && _view && _view->gameplayCanvas)
        _healthBar = _view->gameplayCanvas->GetComponentInChildren<PointBarController>(true);
    const PointBarController* bar = _healthBar.get();
    if (bar && bar->gameObject().activeInHierarchy() && bar->MaxValue() > 0.0f) return bar->Fill();
    return -1.0f;
}

bool AutoPlayer::Reloading() const {
    const ShootBehaviour* shoot = _player ? _player->shotBehaviour.get() : nullptr;
    if (!shoot) return false;
    const InteractiveWeapon* weapon = shoot->ActiveWeapon();
    // An empty magazine waits for its reload; a reload under way refills it at once.
    return !shoot->_endReload || (weapon && weapon->mag == 0);
}

bool AutoPlayer::Alive(const EnemyUnitView& view) const {
    const HealthInfo* health = view.HealthInfo();
    return view.gameObject().activeInHierarchy() && health && health->Health > 0.0f;
}

engine::Vector3 AutoPlayer::AimPoint(const EnemyUnitView& view, bool head) const {
    if (head && view.HeadDamageObservable()) return CentreOf(view.HeadDamageObservable());
    if (view.BodyDamageObservable()) return CentreOf(view.BodyDamageObservable());
    return view.transform().position() + engine::Vector3{0.0f, 1.0f, 0.0f};
}

bool AutoPlayer::Visible(const EnemyUnitView& view, const engine::Vector3& point) const {
    const engine::Camera* camera = _aim ? _aim->_mainCamera.get() : nullptr;
    if (!camera) return false;
    const engine::Vector3 from = camera->transform().position();
    const engine::Vector3 way = point - from;
    const float distance = way.magnitude();
    if (distance < 1e-3f) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, way / distance, hit, distance + 0.5f, _aim->_layerMask.value)) return false;
    return hit.collider && hit.collider->gameObject().GetComponentInParent<EnemyUnitView>() == &view;
}

EnemyUnitView* AutoPlayer::ChooseTarget() {
    if (EnemyUnitView* current = _target.get(); current && Alive(*current)) {
        if (Visible(*current, AimPoint(*current, _targetHead))) return current;
        // Half hidden: the other part, rather than another enemy.
        if (Visible(*current, AimPoint(*current, !_targetHead))) {
            _targetHead = !_targetHead;
            return current;
        }
    }
    _target = nullptr;
    const engine::Camera* camera = _aim ? _aim->_mainCamera.get() : nullptr;
    if (!camera) return nullptr;
    const engine::Vector3 eye = camera->transform().position();

    EnemyUnitView* best = nullptr;
    bool bestShoots = false;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : _enemies) {
        EnemyUnitView* view = ref.get();
        if (!view || !Alive(*view)) continue;
        if (!Visible(*view, AimPoint(*view, true)) && !Visible(*view, AimPoint(*view, false))) continue;
        const engine::Transform* holder = view->GunHolder();
        const bool shoots = holder && holder->gameObject().GetComponentInChildren<InteractiveWeapon>(true);
        const float distance = (view->transform().position() - eye).magnitude();
        if (!best || (shoots && !bestShoots) || (shoots == bestShoots && distance < bestDistance)) {
            best = view;
            bestShoots = shoots;
            bestDistance = distance;
        }
    }
    if (!best) return nullptr;
    _target = best;
    _targetHead = gameObject().engine().random().value() < kHeadShare;
    if (!Visible(*best, AimPoint(*best, _targetHead))) _targetHead = !_targetHead;
    _fireDelay = gameObject().engine().random().Range(2, 9);
    const engine::Vector3 at = best->transform().position();
    Decide("target " + best->gameObject().name() + " at " + std::to_string(std::lround(at.x)) + "," +
           std::to_string(std::lround(at.z)) + (_targetHead ? " head" : " body") + " after " +
           std::to_string(_fireDelay));
    return best;
}

bool AutoPlayer::GroupCentre(engine::Vector3& centre) const {
    std::vector<engine::Vector3>& standing = _standing;
    standing.clear();
    for (const auto& ref : _enemies) {
        const EnemyUnitView* view = ref.get();
        if (view && Alive(*view) && Visible(*view, AimPoint(*view, false))) standing.push_back(view->transform().position());
    }
    const int wanted = std::max(2, _options.grenadeGroup);
    // The largest cluster around any one enemy.
    for (const engine::Vector3& seed : standing) {
        engine::Vector3 sum{};
        int n = 0;
        for (const engine::Vector3& other : standing)
            if ((other - seed).magnitude() <= kGroupRadius) {
                sum = sum + other;
                ++n;
            }
        if (n >= wanted) {
            centre = sum / static_cast<float>(n);
            return true;
        }
    }
    return false;
}

float AutoPlayer::AimAt(const engine::Vector3& point) {
    const engine::Camera* camera = _aim ? _aim->_mainCamera.get() : nullptr;
    const engine::RectTransform* crosshair = _aim ? _aim->_aimRectTransform.get() : nullptr;
    if (!camera || !crosshair) return -1.0f;

    const engine::Vector2 cross = crosshair->position();
    const engine::Vector3 eye = camera->transform().position();
    const engine::Vector3 aimWay = camera->ScreenPointToRay({cross.x, cross.y, 0.0f}).direction;
    const engine::Vector3 targetWay = (point - eye).normalized();
    const Angles now = AnglesOf(aimWay);
    const Angles want = AnglesOf(targetWay);
    const float yaw = WrapDegrees(want.yaw - now.yaw);
    const float pitch = want.pitch - now.pitch;

    const float degreesPerPixel = DegreesPerPixel();
    // The look adds x to the yaw and takes y from the pitch.
    Look({yaw * kAimGain / degreesPerPixel, -pitch * kAimGain / degreesPerPixel});

    const engine::Vector3 screen = camera->WorldToScreenPoint(point);
    if (screen.z <= 0.0f) return std::numeric_limits<float>::max();
    return (engine::Vector2{screen.x, screen.y} - cross).magnitude();
}

float AutoPlayer::DegreesPerPixel() const {
    const FollowTarget* follow = _follow.get();
    if (!follow) return kFallbackDegreesPerPixel;
    const float zoom = follow->_zoomSliderValue ? follow->_zoomSliderValue->Value() : 0.0f;
    float k = 0.0f;
    if (follow->_isMobile) {
        // A drag turns by its share of the screen's width in reference pixels.
        const engine::Screen& screen = gameObject().engine().screen();
        float dpi = screen.dpi();
        if (dpi <= 0.0f) dpi = FollowTarget::kReferenceDpi;
        const float width = static_cast<float>(screen.width()) / (dpi / FollowTarget::kReferenceDpi);
        if (width > 0.0f)
            k = follow->rotationSensitivity() * follow->_rotationalSpeed *
                (0.2f + 0.8f * engine::Mathf::Clamp01(1.0f - zoom)) / width;
    } else {
        k = follow->_rotationalSpeed * gameObject().engine().time().deltaTime() * follow->rotationSensitivity() *
            (zoom > 0.0f ? 1.1f - zoom : 1.0f);
    }
    return k > 1e-6f ? k : kFallbackDegreesPerPixel;
}

void AutoPlayer::Look(engine::Vector2 pixels) {
    const float length = pixels.magnitude();
    if (_options.scheme == Scheme::Desktop) {
        if (length > kMaxDeltaPixels) pixels = pixels * (kMaxDeltaPixels / length);
        if (length > 0.05f) _source->MouseDelta(0, pixels);
        return;
    }
    const engine::Screen& screen = gameObject().engine().screen();
    const engine::Vector2 home{kLookHomeX * static_cast<float>(screen.width()),
                               kLookHomeY * static_cast<float>(screen.height())};
    if (!_lookDown) {
        // The frame after it lifted for a button, the button's finger lands alone.
        if (_liftedForHud == gameObject().engine().time().frameCount() - 1) return;
        _lookAt = home;
        _source->Touch(0, kLookFinger, engine::TouchPhase::Began, _lookAt);
        _lookDown = true;
        return;
    }
    if (length > kMaxDragPixels) pixels = pixels * (kMaxDragPixels / length);
    if (length <= 0.05f) return;
    const engine::Vector2 next = _lookAt + pixels;
    if ((next - home).magnitude() > kLookReach * static_cast<float>(screen.height())) {
        LiftLook();  // out of reach: lift, and start again from its rest
        return;
    }
    _lookAt = next;
    _source->Touch(0, kLookFinger, engine::TouchPhase::Moved, _lookAt);
}

void AutoPlayer::LiftLook() {
    if (!_lookDown) return;
    _source->Touch(0, kLookFinger, engine::TouchPhase::Ended, _lookAt);
    _lookDown = false;
}

bool AutoPlayer::PressHud(Hud button) {
    if (_hudDown == button) return true;
    // One finger up and another down in the same frame would read as one press that moved.
    const int64_t frame = gameObject().engine().time().frameCount();
    if (_hudDown != Hud::None || !_view || _hudReleasedAt == frame) return false;
    const engine::Component* widget = nullptr;
    switch (button) {
        case Hud::Fire: widget = _view->fireButton.get(); break;
        case Hud::Grenade: widget = _view->mobileGrenadeButton.get(); break;
        case Hud::Medkit: widget = _view->medKitBtn.get(); break;
        case Hud::None: return false;
    }
    const auto* rect = widget && widget->gameObject().activeInHierarchy()
                           ? widget->gameObject().GetComponent<engine::RectTransform>()
                           : nullptr;
    if (!rect) return false;
    // The button's finger must be the primary touch: none may be down when it lands.
    if (_lookDown) {
        LiftLook();
        _liftedForHud = frame;
        return false;
    }
    _hudAt = rect->screenRect().center();
    _source->Touch(0, kButtonFinger, engine::TouchPhase::Began, _hudAt);
    _hudDown = button;
    return true;
}

void AutoPlayer::ReleaseHud(Hud button) {
    if (_hudDown != button) return;
    _source->Touch(0, kButtonFinger, engine::TouchPhase::Ended, _hudAt);
    _hudDown = Hud::None;
    _hudReleasedAt = gameObject().engine().time().frameCount();
    // The interface lets go of a press only once every finger is up.
    LiftLook();
}

bool AutoPlayer::SetFire(bool held) {
    if (held == _fireHeld) return true;
    if (held) _lastRoundTime = gameObject().engine().time().time();
    if (_options.scheme == Scheme::Desktop) {
        if (held && _pointerDown) return false;
        SetKey(kFire, _fireHeld, held);
    } else {
        if (held && !PressHud(Hud::Fire)) return false;
        if (!held) ReleaseHud(Hud::Fire);
        _fireHeld = held;
    }
    Decide(held ? "fire" : "cease fire");
    return true;
}

bool AutoPlayer::SetGrenade(bool held) {
    if (held == _grenadeHeld) return true;
    if (_options.scheme == Scheme::Desktop) {
        SetKey(kGrenade, _grenadeHeld, held);
        return true;
    }
    if (held && !PressHud(Hud::Grenade)) return false;
    if (!held) ReleaseHud(Hud::Grenade);
    _grenadeHeld = held;
    return true;
}

bool AutoPlayer::SetMedkit(bool held) {
    if (held == _medkitHeld) return true;
    if (_options.scheme == Scheme::Desktop) {
        SetKey(kMedKit, _medkitHeld, held);
        return true;
    }
    if (held && !PressHud(Hud::Medkit)) return false;
    if (!held) ReleaseHud(Hud::Medkit);
    _medkitHeld = held;
    return true;
}

void AutoPlayer::SetKey(const char* path, bool& held, bool down) {
    if (held == down) return;
    held = down;
    if (down) _source->Press(0, path);
    else _source->Release(0, path);
}
