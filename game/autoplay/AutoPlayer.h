#pragma once

// A scripted player that plays a level through the same input a person uses. Each frame it reads
// the scene (the windows of the interface root, the player's controller and weapon, the aim
// controller's crosshair and camera, the enemy views and their health) and decides what to press:
// mouse movement to bring a target under the crosshair, the fire button, the grenade and medkit
// keys, and pointer clicks on the windows' buttons. It never changes game state itself; its
// presses go through its own input source, so they reach the game one frame later, as a device's
// would.
//
// Its draws come from the engine's one random source: the same seed and the same game give the
// same presses. It lives on an object of its own that survives scene loads (Create), and
// finds what it needs again in each scene.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"

namespace engine {
class GameObject;
}
class AimController;
class BaseLevelManager;
class BasicButton;
class EnemyUnitView;
class FollowTarget;
class GUIView;
class PlayerController;
class PointBarController;

class AutoPlayer : public BaseMonobehaviour {
public:
    enum class Phase { Menu, StartWindow, Running, AtWaypoint, Fighting, Won, Lost };
    // Desktop: mouse movement, the mouse button and keys. Touch: a finger dragged beside the HUD
    // buttons turns the look, another holds or taps the fire, grenade and medkit buttons.
    enum class Scheme { Desktop, Touch };

    struct Options {
        bool restartOnLoss = true;     // the lose window's restart, else its exit
        float medkitHealth = 0.4f;     // heal below this share of the maximum health
        bool throwGrenades = true;
        int grenadeGroup = 3;          // living enemies that close together earn a grenade
        Scheme scheme = Scheme::Desktop;
        // In the menu, click through to the next campaign level: the campaign button, the
        // mission plate's play, the shop's play. Off, it waits in the menu for someone else to
        // load a level.
        bool playFromMenu = false;
    };

    // What others read of a run.
    struct Report {
        Phase phase = Phase::Menu;
        int shotsFired = 0;
        int killsSeen = 0;
        int grenadesThrown = 0;
        int medkitsUsed = 0;
        int wins = 0;
        int losses = 0;
    };

    // Level values the scene does not show; the level hands them over when it has them. Each is
    // only read. Without a health, the HUD's health bar stands in; without the at-point signal,
    // the look's state does (the look is held while the player runs); without a count, that item
    // is never used.
    struct Readout {
        std::shared_ptr<engine::ReactiveProperty<float>> health;
        float maxHealth = 0.0f;
        std::shared_ptr<ReactiveEvent<bool>> playerAtPoint;
        std::shared_ptr<engine::IntReactiveProperty> medKitCount;
        std::shared_ptr<engine::IntReactiveProperty> grenadeCount;
    };

    // One choice, for telling runs apart: the frame and what was chosen.
    struct Decision {
        int64_t frame = 0;
        std::string what;
        bool operator==(const Decision&) const = default;
    };

    // Pixels from the crosshair within which a target counts as under it.
    static constexpr float kOnTargetPixels = 12.0f;
    // Most mouse movement in one frame, in pixels, and most finger movement.
    static constexpr float kMaxDeltaPixels = 600.0f;
    static constexpr float kMaxDragPixels = 120.0f;
    // Metres within which enemies count as one group.
    static constexpr float kGroupRadius = 3.0f;
    // Real seconds before a button is clicked again while its window stays open: a button takes
    // no second click within two seconds.
    static constexpr double kClickRetrySeconds = 2.5;
    static constexpr float kGrenadeCooldown = 4.0f;  // game seconds between throws
    static constexpr float kMedkitCooldown = 1.0f;   // game seconds between heals
    static constexpr int kGrenadeAimFrames = 90;     // the most frames a grenade is aimed
    // Game seconds at a waypoint with nothing in sight before fire is tapped once: some
    // waypoints wait for the player's first shot before their enemies come.
    static constexpr double kTapAfterSeconds = 2.0;
    // Game seconds fire is held without a round leaving before it is pressed afresh: a press the
    // game refused (input not yet open) is not taken up by holding on.
    static constexpr double kRepressAfterSeconds = 1.0;
    // Game seconds fire then stays up before that fresh press.
    static constexpr double kRepressRestSeconds = 0.5;

    // An object of its own, kept across scene loads, carrying an autoplayer with these options.
    static AutoPlayer& Create(const Options& options);

    void SetOptions(const Options& options);
    const Options& options() const { return _options; }
    // Replaces what it reads of the level's own manager (found in the scene each frame) with these.
    void SetReadout(Readout readout) {
        _readout = std::move(readout);
        _readoutGiven = true;
    }

    const Report& report() const { return _report; }
    // The latest choices, oldest first: between kKeptDecisions and twice that once a run has made
    // more, so a run of any length keeps its memory flat.
    const std::vector<Decision>& decisions() const { return _decisions; }
    static constexpr std::size_t kKeptDecisions = 1024;
    // The enemy being aimed at; none when there is no target in sight.
    EnemyUnitView* target() const { return _target.get(); }
    bool holdingFire() const { return _fireHeld; }

    static const char* PhaseName(Phase phase);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Seen {
        engine::Ref<EnemyUnitView> view;
        bool dead = false;
    };

    void Scan();
    void ReadLevel(const BaseLevelManager* manager);
    bool HandleWindows();
    void Fight();
    void CountShots();
    void CountKills();
    void ReleaseAll();

    bool AtPoint() const;
    float HealthShare();  // negative when unknown
    bool Reloading() const;
    bool Alive(const EnemyUnitView& view) const;
    bool Visible(const EnemyUnitView& view, const engine::Vector3& point) const;
    engine::Vector3 AimPoint(const EnemyUnitView& view, bool head) const;
    EnemyUnitView* ChooseTarget();
    bool GroupCentre(engine::Vector3& centre) const;
    // Moves the look toward the point; answers the distance left in pixels (negative when the
    // point cannot be seen on the screen).
    float AimAt(const engine::Vector3& point);

    enum class Hud { None, Fire, Grenade, Medkit };

    // Each answers whether the press or release went out; a touch may need a frame to lift a
    // finger first.
    bool SetFire(bool held);
    bool SetGrenade(bool held);
    bool SetMedkit(bool held);
    void SetKey(const char* path, bool& held, bool down);
    bool PressHud(Hud button);
    void ReleaseHud(Hud button);
    void Look(engine::Vector2 pixels);
    void LiftLook();
    float DegreesPerPixel() const;
    void Click(BasicButton& button);
    // Clicks, unless a click is under way or the same button was clicked within kClickRetrySeconds.
    void ClickOnce(BasicButton* button);
    bool InMenu() const;  // the menu's canvas is up
    void PlayFromMenu();
    void Decide(std::string what);

    Options _options;
    Readout _readout;
    bool _readoutGiven = false;
    double _fireRestUntil = 0.0;  // game time before which fire stays up after a refused hold  // else read from the live level manager
    Report _report;
    std::shared_ptr<engine::ScriptedInputSource> _source = std::make_shared<engine::ScriptedInputSource>();
    std::vector<Decision> _decisions;

    // Found in the scenes each frame.
    engine::Ref<GUIView> _view;
    engine::Ref<AimController> _aim;
    engine::Ref<FollowTarget> _follow;
    engine::Ref<PlayerController> _player;
    engine::Ref<PointBarController> _healthBar;  // the HUD's, found once per interface root
    std::vector<engine::Ref<EnemyUnitView>> _enemies;

    engine::Ref<PlayerController> _resultPlayer;  // the level a result was seen in
    engine::Ref<EnemyUnitView> _target;
    bool _targetHead = true;
    int _fireDelay = 0;  // frames to wait before firing at a new target
    bool _fireHeld = false;
    bool _grenadeHeld = false;
    bool _medkitHeld = false;
    bool _pointerDown = false;
    int _grenadeFrames = 0;
    Hud _hudDown = Hud::None;      // the HUD button a finger holds
    engine::Vector2 _hudAt{};
    bool _lookDown = false;
    int64_t _liftedForHud = -1;  // the frame the look finger came off for a HUD button
    int64_t _hudReleasedAt = -1;  // the frame a HUD button's finger came off
    engine::Vector2 _lookAt{};
    double _nextGrenadeTime = 0.0;
    double _nothingSince = -1.0;  // game time since which no target was in sight
    double _lastRoundTime = 0.0;  // game time of the last press of fire or round fired
    double _nextMedkitTime = 0.0;
    double _nextClickTime = 0.0;
    engine::Ref<BasicButton> _lastClicked;
    engine::Ref<engine::Component> _lastWeapon;
    int _lastMag = -1;
    std::vector<Seen> _seen;
    mutable std::vector<engine::Vector3> _standing;  // scratch of GroupCentre, kept to spare a list a frame
};
