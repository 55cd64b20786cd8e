#RULE_ETC
// The confirmation dialogs' texts in the sample title's own words. A text cannot hold "," or ":"
// (they split the fields) nor "//" or ";;" (they start a comment).
CONFIRM_SAVED,セーブしました
CONFIRM_EXIT,ゲームを終了しますか？
CONFIRM_KAISO,回想を終わりますか？
CONFIRM_TITLE,タイトル画面に戻りますか？
CONFIRM_LOAD,このデータをロードしますか？
CONFIRM_DELETE,このデータを削除しますか？
CONFIRM_OVERCOPY,コピー先のデータに上書きしますか？
CONFIRM_OVERSAVE,このデータに上書きしますか？
CONFIRM_CHANGE_NAME,あなたの名前を入力してください
CONFIRM_CANTSAVE,このページにはセーブできません
CONFIRM_QL,クイックロードしますか？
CONFIRM_QS,クイックセーブしました
