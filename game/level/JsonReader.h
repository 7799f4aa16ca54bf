#pragma once

// Reads a level file of the shipped data ("levels/<name>.json") without blocking the frame and
// hands the parsed record to a callback on a later frame, never inside the call.
//
// A failed read logs "Ошибка загрузки файла: <error>" and never calls back. A parse error, or an
// exception thrown by the callback, is logged as an unhandled error; nothing is retried.
// The returned handle cancels a callback that has not run yet; callers may drop it.

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/data/Json.h"
#include "engine/rx/Disposable.h"

class JsonReader {
public:
    // The data-folder name of a level file: "levels/" + name + ".json".
    static std::string LevelFileName(const std::string& name);

    template <class T>
    static engine::DisposablePtr GetJsonDataFromFile(std::string name, std::function<void(T)> callback) {
        std::string source = LevelFileName(name);
        return ReadText(std::move(name), [source, callback = std::move(callback)](std::string text) {
            try {
                T record{};
                engine::ReadDocument(text, source, record);
                if (callback) callback(std::move(record));
            } catch (...) {
                engine::LogUnhandled("JsonReader.GetJsonDataFromFile");
            }
        });
    }

private:
    // The read itself; onText runs on a later frame with the file's text, only when it was read.
    static engine::DisposablePtr ReadText(std::string name, std::function<void(std::string)> onText);
};
