#pragma once

// Reads a level file of the shipped data ("levels/<name>.json") without blocking the frame and
// hands the parsed record to a callback on a later frame, never inside the call. The read and the
// parse run on the data folder's worker thread; the callback runs on the frame thread.
//
// A failed read logs "Ошибка загрузки файла: <error>" and never calls back. A parse error, or an
// exception thrown by the callback, is logged as an unhandled error; nothing is retried. Callers
// that must not wait forever for a broken file pass an onError as well.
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
        return GetJsonDataFromFile<T>(std::move(name), std::move(callback), nullptr);
    }

    // The same, and a file that cannot be read or parsed reaches `onError` with the reason (on the
    // frame thread, a later frame; a failed read is still logged as above, a parse error is not
    // logged). `callback` then never runs. An absent onError behaves as the form above.
    template <class T>
    static engine::DisposablePtr GetJsonDataFromFile(std::string name, std::function<void(T)> callback,
                                                     std::function<void(const std::string&)> onError) {
        std::string source = LevelFileName(name);
        // On the worker: only the text and the source name, nothing of the engine's.
        auto parse = [source](std::string text) {
            T record{};
            engine::ReadDocument(text, source, record);
            return record;
        };
        return Data().ReadAsync<T>(source, std::move(parse), [callback = std::move(callback), onError = std::move(onError)](
                                                                 engine::ReadResult<T> read) {
            if (!read.value && !read.parseError) {
                ReportReadFailure(read.error);
                if (onError) ReportToCaller(onError, read.error);
                return;
            }
            if (read.parseError && onError) {
                std::string reason;
                try {
                    std::rethrow_exception(read.parseError);
                } catch (...) {
                    reason = engine::CurrentExceptionText();
                }
                ReportToCaller(onError, reason);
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
    static void ReportToCaller(const std::function<void(const std::string&)>& onError, const std::string& reason) {
        try {
            onError(reason);
        } catch (...) {
            engine::LogUnhandled("JsonReader.GetJsonDataFromFile");
        }
    }
};
