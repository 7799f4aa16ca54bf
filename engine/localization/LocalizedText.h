#pragma once
// A label that shows a string-table entry: the key lives here, the Text on the same object shows
// the selected locale's text for it. It follows every later change of locale while enabled and
// catches up when enabled again, so a window switched off during a language change is right when
// it comes back. Until the tables are read the label shows the key.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/localization/Localization.h"
#include "engine/rx/Disposable.h"

namespace engine {

class Text;

class LocalizedText : public Component {
public:
    const std::string& key() const { return key_; }
    const std::string& table() const { return table_; }
    // Shows the new key at once when enabled.
    void SetKey(std::string key, std::string_view table = Localization::kDefaultTable);

    // Writes the current text of the key into the label; nothing without a label or a key.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    std::string key_;
    std::string table_{Localization::kDefaultTable};
    DisposablePtr whenReady_;
    DisposablePtr localeChanged_;
};

}  // namespace engine
