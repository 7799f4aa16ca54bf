/*
 * Keeps the reader's non-template helpers out of the header, which therefore need not include the
 * engine or log headers.
 */
#include "game/level/JsonReader.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

std::string JsonReader::LevelFileName(const std::string& name) { return "levels/" + name + ".json"; }

engine::DataFolder& JsonReader::Data() { return engine::Engine::Current().data(); }

void JsonReader::ReportReadFailure(const std::string& error) { engine::Log::Error("Ошибка загрузки файла: " + error); }
