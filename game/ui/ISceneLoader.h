#pragma once
// The scene switches the interface asks for. The scene loader lives above the interface, so the
// window manager reaches it through this and the bootstrap binds the loader as one in the container.
class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    virtual void LoadLevelMetaScene(bool allowSceneActivation) = 0;
    virtual void LoadGameplay(bool allowSceneActivation) = 0;
    virtual void LoadSniper(bool allowSceneActivation) = 0;
    virtual void LoadBossFight(bool allowSceneActivation) = 0;
    virtual void TestWeaponScene(bool allowSceneActivation) = 0;
};
