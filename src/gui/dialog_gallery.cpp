/*
 * Builds the program's dialogs on fixture data and keeps them as named entries whose lists are
 * already filled. The VTSI image and the title list are read first because some dialogs are
 * constructed from them, and the session's settings are changed before the two conversion dialogs
 * are built, so the order of the steps matters. The chooser, the interval and the VTSI image are
 * members declared before the entries, so they outlive the dialogs that were given them.
 */
#include "gui/dialog_gallery.h"

#include "app/logo_dialog.h"
#include "app/setting_dialog.h"
#include "app/version_dialog.h"
#include "contents/att_set_dialog.h"
#include "contents/chapter_interval_dialog.h"
#include "contents/pgc_inf_dialog.h"
#include "contents/select_ac_dialog.h"
#include "dvdvr/trim_dialog.h"
#include "dvdvr/vro_to_vob_dialog.h"
#include "input/src_path_select_dialog.h"
#include "input/vmgi_title_list.h"
#include "menuimport/menu_import_dialog.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::gui {

DialogGallery::DialogGallery(Session& session, ui::Host& host, const std::string& dataDir) : chooser_(host) {
  const std::string videoTs = dataDir + "dvd43/VIDEO_TS/";
  ReadVtsiImage(session, dataDir + "dvd169/VIDEO_TS/VTS_01_0.IFO", vtsi_);
  std::vector<TitleSearchEntry> titles;
  ReadTitleList(session, videoTs + "VIDEO_TS.IFO", titles);

  // Runs onInit, where the dialog has one, before storing the entry. The entries keep the order of
  // the calls below.
  auto add = [this](std::string name, std::unique_ptr<ui::Dialog> dialog) {
    if (dialog->onInit) dialog->onInit();
    entries_.push_back({std::move(name), std::move(dialog)});
  };
  add("logo", std::make_unique<app::LogoDialog>(session.programDir));
  add("version", std::make_unique<app::VersionDialog>());
  add("input_files", std::make_unique<SrcPathSelectDialog>(session, host, videoTs));
  add("title_info", std::make_unique<TitleInfDialog>(TitleLines(titles)));
  add("output_folder", std::make_unique<app::DstPathSelectDialog>(videoTs));
  add("player_program", std::make_unique<app::ViewerSelectDialog>("/usr/bin/", "*", app::ChooserOptions{true, {}}));
  add("vro_file", std::make_unique<app::VroSelectDialog>(videoTs, "*.VRO"));
  add("options", std::make_unique<app::SettingDialog>(session.settings(), host));
  add("chapter_interval", std::make_unique<ChapterIntervalDialog>(host, interval_));
  add("attributes", std::make_unique<AttSetDialog>(session, host, chooser_));
  add("pgc_info", std::make_unique<PgcInfDialog>(vtsi_, 1));
  add("select_streams", std::make_unique<SelectAcDialog>(session.contents(), 0, vtsi_));
  add("menu_import", std::make_unique<MenuImportDialog>(session, host, chooser_, MenuImportCalls{}));
  add("menu_folder", std::make_unique<app::MenuPathSelectDialog>(session, host, videoTs));

  // The conversion's dialogs on the recording with a clock jump, cut around it.
  SettingsRecord& st = session.settings();
  // These writes go to the session's own settings and are not undone here, so later users of the
  // same session see them. The options dialog above was initialised before them.
  SetFieldText(st.ST_VroInput, dataDir + "dvdvr/rdi/VR_MOVIE.VRO");
  st.ST_CutOn = 1;
  st.ST_CutStart = 20;
  st.ST_CutEnd = 150;
  SetFieldText(st.ST_VroOutput, "/home/user/VR_DATA/");
  st.ST_Following = 1;
  st.ST_MakeTimeList = 1;
  add("vro_conversion", std::make_unique<VroToVobDialog>(session, host, chooser_, nullptr));
  add("sector_range", std::make_unique<TrimDialog>(session, host));
}

}  // namespace nemra::gui
