#pragma once

// Reads a level file of the shipped data ("levels/<name>.json") without blocking the frame and
// hands the parsed record to a callback on a later frame, never inside the call. The read and the
// parse run on the data folder's worker thread; the callback runs on the frame thread.
//
// A failed read logs "Ошибка загрузки файла: <error>" and never calls back. A parse error, or an
// exception thrown by the callback, is logged as an unhandled error; nothing is retried.
// The returned handle cancels a callback that has not run yet; callers may drop it.

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/data/DataFolder.h"
#include "engine/data/Json.h"
#include "engine/rx/Disposable.h"

class JsonReader {
public:
    // The data-folder name of a level file: "levels/" + name + ".json".
    static std::string LevelFileName(const std::string& name);

    template <class T>
    static engine::DisposablePtr GetJsonDataFromFile(std::string name, std::function<void(T)> callback) {
        std::string source = LevelFileName(name);
        // On the worker: only the text and the source name, nothing of the engine's.
        auto parse = [source](std::string text) {
            T record{};
            engine::ReadDocument(text, source, record);
            return record;
        };
        return Data().ReadAsync<T>(source, std::move(parse), [callback = std::move(callback)](engine::ReadResult<T> read) {
            if (!read.value && !read.parseError) {
                ReportReadFailure(read.error);
                return;
            }
            try {
                if (read.parseError) std::rethrow_exception(read.parseError);
                if (callback) callback(std::move(*read.value));
            } catch (...) {
                engine::LogUnhandled("JsonReader.GetJsonDataFromFile");
            }
        });
    }

private:
    static engine::DataFolder& Data();
    static void ReportReadFailure(const std::string& error);
};
