// The messages of the DVD Contents commands.
#pragma once

namespace nemra {

inline constexpr char kMsgNoInput[] = "入力データがありません.";
inline constexpr char kMsgTooManyChaptersPerTitle[] = "チャプタ数が多過ぎます（１タイトル当たり最大127個）.";
inline constexpr char kMsgTooManyChaptersTotal[] = "チャプタ数が多過ぎます（全タイトル合計で最大999個）.";
inline constexpr char kMsgTooManyEntries[] = "DVD Contens数が多過ぎます（全タイトル合計で最大511個）.";
inline constexpr char kMsgTooManyTitles[] = "タイトル数が多過ぎます（最大99個）.";
inline constexpr char kMsgCannotCreateWorkFile[] = "作業用ファイルが作成できません.";
// Appending the title chosen for a load guided by the VTSI.
inline constexpr char kMsgNoChosenTitle[] = "VTSI情報でﾘｰﾄﾞしたタイトルが選択されていません.";
inline constexpr char kMsgChosenTitleNotLoaded[] = "選択したタイトルのセルが入力データにありません.";
inline constexpr char kMsgChosenTitleOrder[] =
    "選択したタイトルはタイムリストと異なる順序で再生されます（セルの順序・重複・飛び越し）.\n"
    "DVD Contentsにはタイトルの再生順で追加しました.";
inline constexpr char kMsgChosenTitleCommands[] = "タイトルのナビゲーションコマンドは引き継がれません.";

}  // namespace nemra
