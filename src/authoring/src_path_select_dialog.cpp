/*
 * Sets the dialog's caption, makes Cancel end it with the Cancel id, and gives access to the
 * chosen folder.
 */
#include "authoring/src_path_select_dialog.h"

#include "workspace/session.h"

namespace nemra {

SrcPathSelectDialog::SrcPathSelectDialog(Session& session, ui::Host& host, const std::string& startFolder,
                                         const std::string& caption)
    : session_(session), host_(host), startFolder_(startFolder) {
  // The parameter hides the member of the same name, hence this->.
  this->caption = caption;
  On(ui::kIdCancel, ui::Notify::Clicked, [this] { EndDialog(ui::kIdCancel); });
}

const std::string& SrcPathSelectDialog::folder() const { return folder_; }

}  // namespace nemra
