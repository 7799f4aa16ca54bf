#include "game/level/JsonReader.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

std::string JsonReader::LevelFileName(const std::string& name) { return "levels/" + name + ".json"; }

engine::DisposablePtr JsonReader::ReadText(std::string name, std::function<void(std::string)> onText) {
    return engine::Engine::Current().data().ReadTextAsync(
        LevelFileName(name), [onText = std::move(onText)](bool ok, std::string text, std::string error) {
            if (!ok) {
                engine::Log::Error("Ошибка загрузки файла: " + error);
                return;
            }
            onText(std::move(text));
        });
}
