// Opening: the first pages of the sample story.
>ナレーター
ZOLT のサンプルタイトルへようこそ。
ここには、まだ何も映りません。
!V1=V1+1
@END
