// The messages of the DVD Contents commands.
#pragma once

namespace nemra {

// Message texts with their limits written out as digits, so a changed limit constant in the code
// that checks it needs the matching text changed here too.
inline constexpr char kMsgNoInput[] = "入力データがありません.";
inline constexpr char kMsgTooManyChaptersPerTitle[] = "チャプタ数が多過ぎます（１タイトル当たり最大127個）.";
inline constexpr char kMsgTooManyChaptersTotal[] = "チャプタ数が多過ぎます（全タイトル合計で最大999個）.";
inline constexpr char kMsgTooManyEntries[] = "DVD Contens数が多過ぎます（全タイトル合計で最大511個）.";
inline constexpr char kMsgTooManyTitles[] = "タイトル数が多過ぎます（最大99個）.";
inline constexpr char kMsgCannotCreateWorkFile[] = "作業用ファイルが作成できません.";

}  // namespace nemra
