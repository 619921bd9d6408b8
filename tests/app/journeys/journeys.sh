#!/usr/bin/env bash
# One journey through the program, as pupils and teachers take it, on a fresh
# copy of the laid-out program folder:  journeys.sh NAME PELMORA-DEV PROGRAMFOLDER
# Each `run` starts the program (pelmora-dev drive) on the copy with the steps
# given on standard input and ends it the normal way; what it prints is kept
# in $out. A check that fails names the journey's step and shows the output.
set -u
journey="$1"
dev="$2"
laid_out="$3"
if [ ! -d "$laid_out/テスト" ]; then
  echo "no laid-out program folder at $laid_out (scripts/build lays it out)" >&2
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every program run has the one-copy lock of its own PC.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

# A fresh copy of the laid-out folder (the program file itself not needed).
fresh() {
  local to="$work/$1"
  mkdir -p "$to"
  (cd "$laid_out" && tar cf - --exclude=./pelmora .) | (cd "$to" && tar xf -)
  echo "$to"
}
pf=$(fresh pf)

out=""
# run [DIR]: the program on DIR (the copy by default), steps on stdin.
run() {
  local dir="${1:-$pf}"
  out=$("$dev" drive --data "$dir" 2>"$work/stderr")
  local rc=$?
  if [ $rc -ne 0 ]; then
    echo "journey $journey: the program run ended with $rc" >&2
    cat "$work/stderr" >&2
    echo "$out" >&2
    exit 1
  fi
}
fail() {
  echo "journey $journey: $1" >&2
  echo "--- output:" >&2
  echo "$out" >&2
  echo "--- errors:" >&2
  cat "$work/stderr" >&2
  exit 1
}
# A run that answers what the program shows: start_run starts the program
# on DIR, send STEP... hands it steps, ask STEP reads the one line a print
# step gives, finish ends the run (quit, yes) and keeps everything it printed
# in $out.
start_run() {
  coproc DRIVE { "$dev" drive --data "${1:-$pf}" 2>"$work/stderr"; }
  # The coprocess's pipes under fixed numbers, which subshells keep.
  exec 5>&"${DRIVE[1]}" 6<&"${DRIVE[0]}"
  eval "exec ${DRIVE[1]}>&- ${DRIVE[0]}<&-"
  asked=""
}
send() { printf '%s\n' "$@" >&5; }
# ask STEP: the line STEP prints, in $reply.
ask() {
  send "$1"
  while :; do
    IFS= read -r -t 60 reply <&6 || fail "no answer to '$1'"
    asked="$asked$reply"$'\n'
    # The texts of the boxes answered before are no answer.
    [[ "$reply" == "box "* ]] || break
  done
}
finish() {
  local pid=$DRIVE_PID rest rc
  send quit 'answer はい'
  exec 5>&-
  rest=$(cat <&6)
  exec 6<&-
  wait "$pid"
  rc=$?
  out="$asked$rest"
  [ $rc -eq 0 ] || fail "the program run ended with $rc"
}

# expect TEXT: a line of the last run's output holds TEXT.
expect() { grep -qF -- "$1" <<<"$out" || fail "expected '$1'"; }
expect_not() { ! grep -qF -- "$1" <<<"$out" || fail "did not expect '$1'"; }

# The program's first start on the copy: it makes its data folders.
first_start() { run < <(printf '%s\n' quit 'answer はい'); }
# A registered pupil (password pw, school year 3, class 1).
pupil() { "$dev" user add --data "$pf" "$1" 3 1 2 pw >/dev/null || fail "registering $1"; }
# A pupil's rest-time points in both item files, as an award leaves them.
points() {
  local code z=0000000000 line
  code=$("$dev" user list --data "$pf" | awk -F, -v n="$1" '$4 == n { print $6; exit }')
  line=$(printf '%s,' $z $z $z $z $z $z $z $z $z $z $z $z $z $z $z $z)$(printf '%.10d' "$2")",0,01,$code,03,01,小３-１組,$1"
  "$dev" store append "$pf/休み時間/アイテム.txt" "$line" --data "$pf" || fail "points of $1"
  "$dev" store append "$pf/休み時間/アイテム_積算.txt" "$line" --data "$pf" || fail "points of $1"
}
# The steps that choose a pupil in the player window.
choose() {
  printf 'click btPlayer\nselect lboxPlayer %s\nclick edPassWord\ntype pw\nkey F4\n' "$1"
}
# The steps to the rest-time panel: the records page, then 休み時間.
rest_time() { printf 'click btKojinKiroku\nclick bbYasumijikan\n'; }

# A trip line of a registered pupil standing at place $2, every place before
# it done.
trip_at() {
  local name="$1" place="$2" codes="930" dates="2026/11/01" i
  for ((i = 1; i <= place; i++)); do
    codes="$codes,930"
    dates="$dates,2026/11/02"
  done
  local line
  line=$(printf 'place=%s\tradars=3\tcodes=%s\tdates=%s\n' "$place" "$codes" "$dates" |
    "$dev" trip line --player "$name" --data "$pf") || fail "trip line of $name"
  "$dev" store append "$pf/休み時間/宝探し.txt" "$line" --data "$pf" || fail "storing the trip of $name"
}

journey_trip() {
  first_start
  pupil はなこ
  pupil じろう
  trip_at はなこ 5
  trip_at じろう 9
  points はなこ 50000

  # The pupil chooses their player and opens the world trip: the map stands
  # at their place 5, loaded from their line. The story of place 5 (<Ctrl>),
  # on to the next place, the walk on the map and the story of place 6.
  start_run
  local steps n kept sudden=0
  mapfile -t steps < <(choose はなこ; rest_time; printf '%s\n' 'select pcFruit tsMap')
  send "${steps[@]}"
  ask 'print trip'
  [[ "$reply" == "player=はなこ place=5 loaded=1 line=1 "* ]] || fail "the trip as loaded: $reply"
  ask 'print points'
  [[ "$reply" == "player=はなこ points=50000 "* ]] || fail "the points before: $reply"
  send 'key Ctrl'
  ask 'print btAction'
  [[ "$reply" == "btAction text=次の旅行地に行く "* ]] || fail "the story of place 5: $reply"
  send 'click btAction'
  # The walk ends at place 6 with its story; now and then a treasure lies
  # there instead (a sudden find): the radar shows it, and the pupil closes
  # the radar.
  for ((n = 0; n < 120; n++)); do
    send 'idle 500'
    ask 'print windows'
    [[ "$reply" != windows=TFormCity* && "$reply" != *TFormRadar* ]] || break
  done
  case "$reply" in
    windows=TFormCity*)
      ask 'print lbCityTitle'
      [[ "$reply" == "lbCityTitle text="?* ]] || fail "the story of place 6: $reply"
      send 'click btClose' ;;
    *TFormRadar*)
      sudden=1
      send 'click btClose' ;;
    *) fail "the walk did not end: $reply" ;;
  esac
  ask 'print trip'
  [[ "$reply" == "player=はなこ place=6 loaded=1 "* ]] || fail "the trip after the walk: $reply"
  # The journey costs 5000 points; a sudden find pays its treasures.
  ask 'print points'
  kept="$reply"
  finish
  [[ "$kept" =~ ^player=はなこ\ points=([0-9]+)\  ]] &&
    ((BASH_REMATCH[1] == 45000 || (sudden && BASH_REMATCH[1] > 45000))) ||
    fail "the points after the journey: $kept"

  # After a restart the trip of はなこ has moved on; じろう sees their own.
  run < <(choose はなこ; rest_time; printf '%s\n' 'select pcFruit tsMap' 'print trip' 'print points' \
    'click btKojinKirokuClose'; choose じろう; rest_time; printf '%s\n' 'select pcFruit tsMap' 'print trip' quit 'answer はい')
  expect "player=はなこ place=6 loaded=1 line=1"
  expect "${kept%% items=*} "
  expect "player=じろう place=9 loaded=1 line=1"
}

# The steps that register a new pupil in the player window and choose them.
register() {
  printf '%s\n' 'click btPlayer' 'click edNewName' "type $1" 'select cobNewYomi さ' 'select cobNewGakunen ３' \
    'select cobNewKumi １組' 'select cobNewKen 東京' 'click edNewPassWord' 'type pw' 'click bbTouroku' 'answer はい' \
    'answer OK' 'click edPassWord' 'type pw' 'key F4'
}
# The steps that choose a test of the samples in the test choice window.
choose_test() {
  printf '%s\n' 'click btMondaiSentaku' 'select ftvTestFolder サンプル' "select flb1 $1" 'click btOK'
}
# Waits for the award at the end of the title animation. One run in about
# seven brings a roulette chance first: the pupil closes it without spinning,
# and the award follows.
await_award() {
  local n
  for ((n = 0; n < 60; n++)); do
    send 'idle 500'
    ask 'print windows'
    [[ "$reply" != *FormRuretChance* ]] || send 'click btClose'
    ask 'print points'
    [[ "$reply" == *" points=0 "* ]] || break
  done
}
# Answers the $2 questions of the running test from what the view shows
# (the text in the answer brackets); one wrong answer first when $1 is 1.
answer_all() {
  local mistake="$1" n a
  for ((n = 0; n < $2; n++)); do
    ask 'print question'
    a=$(sed -n 's/^question=.*\[\([^]]*\)\].*/\1/p' <<<"$reply")
    [ -n "$a" ] || break
    if [ "$mistake" = 1 ]; then
      send 'type 999' 'key Return' 'key Return'
      mistake=0
    fi
    send "type $a" 'key Return'
  done
}

journey_register_and_test() {
  first_start
  # A new pupil registers, chooses sample 02 and answers it in test mode with
  # one mistake.
  start_run
  local steps
  mapfile -t steps < <(register さくら; choose_test 02)
  send "${steps[@]}"
  ask 'print btPlayer'
  ask 'print edTitle'
  send 'click memoAns' 'key Return'
  answer_all 1 5
  ask 'print lbMondaiIndex'
  ask 'print cobKiroku'
  finish
  expect "btPlayer text=さくら"
  expect "edTitle text=02 算数 たし算とひき算"
  expect "lbMondaiIndex text=5 / 5"
  expect "cobKiroku text=１位"
  expect "小３-１組 さくら"

  # After a restart the record and its ranking are there.
  run < <(choose さくら; choose_test 02; printf '%s\n' 'print cobKiroku' 'click btKojinKiroku' 'print reKojinKiroku' quit 'answer はい')
  expect "cobKiroku text=１位"
  expect "小３-１組 さくら"
}

# The steps into the settings window: the editor with the teacher password
# (the shipped 7305), then its settings command.
settings_window() {
  printf '%s\n' 'click btEditor' 'click edPW' 'type 7305' 'click btOK' 'click tbtINI'
}

journey_settings() {
  first_start
  # The teacher sets the number of questions Ａ to 15 and BGM off.
  run < <(settings_window; printf '%s\n' 'select PageControl1 TabSheet2' 'click ed1_1' 'key Ctrl+A' 'type 15' \
    'select PageControl1 TabSheet6' 'select cob1_8 ＢＧＭなし' 'click btOK' 'answer はい' 'key F4' quit 'answer はい')
  expect "box はい: 環境設定を確定します。いいですか。"

  # After a restart both hold: the settings window shows them and the BGM
  # box of the main window is off.
  run < <(printf '%s\n' 'print cbBGM'; settings_window; printf '%s\n' 'select PageControl1 TabSheet2' 'print ed1_1' \
    'select PageControl1 TabSheet6' 'print cob1_8' 'click btCancel' 'key F4' quit 'answer はい')
  expect "cbBGM text=BGM checked=0 enabled=0"
  expect "ed1_1 text=15 "
  expect "cob1_8 text=ＢＧＭなし "
}

# The number of questions a run asks, chosen on the main window, keeps the
# run's record apart: one record file per number, found again after a restart.
journey_question_count() {
  first_start
  pupil さくら
  # The teacher sets the number of questions Ａ to 3: sample 02 (5 questions)
  # then offers 3 and 5.
  run < <(settings_window; printf '%s\n' 'select PageControl1 TabSheet2' 'click ed1_1' 'key Ctrl+A' 'type 3' \
    'click btOK' 'answer はい' 'key F4' quit 'answer はい')

  # さくら asks 3 questions of sample 02 in test mode.
  start_run
  local steps
  mapfile -t steps < <(choose さくら; choose_test 02)
  send "${steps[@]}"
  send 'select cobSyutudaisuu 5' 'select cobSyutudaisuu 3'
  ask 'print cobSyutudaisuu'
  send 'click memoAns' 'key Return'
  answer_all 0 3
  ask 'print lbMondaiIndex'
  ask 'print cobKiroku'
  finish
  expect "cobSyutudaisuu text=3 "
  expect "lbMondaiIndex text=3 / 3"
  expect "cobKiroku text=１位"
  [ "$(find "$pf/テスト成績" -name '*_3.txt' | wc -l)" -eq 1 ] || fail "not one record file for 3 questions"
  [ "$(find "$pf/テスト成績" -name '*_5.txt' | wc -l)" -eq 0 ] || fail "a record file for 5 questions"

  # After a restart the record is under 3 questions, not under 5.
  run < <(choose さくら; choose_test 02; printf '%s\n' 'print cobSyutudaisuu' 'print cobKiroku' \
    'select cobSyutudaisuu 5' 'print cobKiroku' 'select cobSyutudaisuu 3' 'print cobKiroku' quit 'answer はい')
  [ "$(grep -c '^cobKiroku text=１位' <<<"$out")" -eq 2 ] || fail "the record under 3 questions, twice"
  [ "$(grep -c '^cobKiroku text=記録なし' <<<"$out")" -eq 1 ] || fail "no record under 5 questions"
  expect "cobSyutudaisuu text=3 "
}

# The steps into teacher edit mode: the editor with the teacher password.
teacher_mode() { printf '%s\n' 'click btEditor' 'click edPW' 'type 7305' 'click btOK'; }
# The steps that write the pupils' own test in the editor and save it as
# "50 自作 たし算" in the tests folder: an answer bracket put round the
# answer typed, a calculation bracket made of the calculation function.
write_test() {
  printf '%s\n' 'click MyRichEdit2' 'type 3+4=7' 'key Shift+Left' 'click tbtKaitou' 'click btOK' 'key End Return' \
    'type 12+5=' 'click tbtCAL' 'click btOK' 'key Shift+Left Shift+Left Shift+Left Shift+Left Shift+Left' \
    'click tbtKaitou' 'click btOK' 'print MyRichEdit2' 'click tbtSaveAs' 'answer OK' 'click fileNameEdit' \
    'type 50 自作 たし算' 'press 保存'
}

journey_own_test() {
  first_start
  pupil さくら
  # The teacher writes the test in edit mode and saves it.
  run < <(teacher_mode; write_test; printf '%s\n' 'key F4' quit 'answer はい')
  expect "MyRichEdit2 text=3+4=[7]\x0A12+5=[{CAL}]"
  [ -f "$pf/テスト/50 自作 たし算.txt" ] || fail "the test was not saved"

  # A pupil chooses it and answers it in test mode without a mistake.
  start_run
  local steps
  mapfile -t steps < <(choose さくら; printf '%s\n' 'click btMondaiSentaku' 'select ftvTestFolder テスト' \
    'select flb1 50 自作' 'click btOK' 'click memoAns' 'key Return')
  send "${steps[@]}"
  ask 'print edTitle'
  answer_all 0 2
  ask 'print lbMondaiIndex'
  ask 'print cobKiroku'
  finish
  expect "edTitle text=50 自作 たし算"
  expect "question=3+4=[7]"
  expect "question=12+5=[17]"
  expect "lbMondaiIndex text=2 / 2"
  expect "cobKiroku text=１位"
}

journey_print() {
  first_start
  # The teacher writes the test in edit mode, opens it and prints one test
  # sheet and one answer sheet (numbers off) to a PDF file: the print
  # window's printer "PDFファイル", its set-up (the toolkit's print dialog)
  # accepted as it comes, and the file asked for in a save dialog.
  local pdf="$work/50 自作 たし算.pdf"
  run < <(teacher_mode; write_test; printf '%s\n' 'key F4'; choose_own_test '50 自作'
    printf '%s\n' 'click bbPrint' 'print FormPrint' 'click udTest' 'key Up' 'click udAns' 'key Up' 'click cbNumbering' \
      'select MyComboBox1 PDFファイル' 'click btSetUp' 'press 印刷' 'click btOK' 'print QFileDialog' 'click fileNameEdit' \
      "type $pdf" 'press 保存' 'answer OK' 'click btCancel' quit 'answer はい')
  expect "FormPrint text=プリント印刷 ～ 50 自作 たし算"
  expect "QFileDialog text=PDFファイルに印刷 "
  expect "box OK: 印刷しました。"
  [ -s "$pdf" ] || fail "no PDF file printed"
  command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null ||
    fail "pdftotext or pdfinfo is missing (scripts/setup installs poppler-utils)"
  # Two pages: the questions with empty answer boxes, then with the answers
  # (the calculation's answer worked out).
  local sheet
  sheet=$(pdftotext -f 1 -l 1 "$pdf" - | tr -d ' \n\f')
  [ "$sheet" = "(1)3＋4＝(2)12＋5＝" ] || fail "the test sheet: $sheet"
  sheet=$(pdftotext -f 2 -l 2 "$pdf" - | tr -d ' \n\f')
  [ "$sheet" = "(1)3＋4＝7(2)12＋5＝17" ] || fail "the answer sheet: $sheet"
  out=$(pdfinfo "$pdf")
  expect "Page size:       595 x 842 pts (A4)"
  grep -q '^Pages: *2$' <<<"$out" || fail "not two sheets"
}

# The test with a picture: "52 絵の問題", its picture とり.bmp in the tests'
# picture folder (a picture the build drew, copied there).
picture_test() {
  mkdir -p "$pf/テスト素材/画像"
  cp "$laid_out/画像と音声/かくれんぼ_鳥.bmp" "$pf/テスト素材/画像/とり.bmp" || fail "no picture to use"
  printf '%s\n' 'click MyRichEdit2' 'type {PIC,とり.bmp}なんの鳥?=[はと]' 'click tbtSaveAs' 'answer OK' \
    'click fileNameEdit' 'type 52 絵の問題' 'press 保存'
}
# The steps that choose a test of the tests folder itself.
choose_own_test() {
  printf '%s\n' 'click btMondaiSentaku' 'select ftvTestFolder テスト' "select flb1 $1" 'click btOK'
}

journey_material_move() {
  first_start
  pupil さくら
  start_run
  local steps
  mapfile -t steps < <(teacher_mode; picture_test)
  send "${steps[@]}"
  # The material manager moves the picture from the tests' picture folder
  # (pane A) to ちょい置き (pane B).
  send 'click tbtFolderSeiri' 'select mdlb1 テスト素材' 'key Return' 'select mdlb1 画像' 'key Return' \
    'select mflb1 とり' 'select mdlb2 ちょい置き' 'key Return' 'click btFileMove' 'answer はい'
  ask 'print btUndo'
  [ "$reply" != "${reply/enabled=1/}" ] || fail "no undo after the move: $reply"
  [ -f "$pf/ちょい置き/とり.bmp" ] && [ ! -e "$pf/テスト素材/画像/とり.bmp" ] || fail "the picture was not moved"
  # Undone: the picture is back where the test finds it.
  send 'click btUndo' 'answer はい'
  ask 'print btUndo'
  [ -f "$pf/テスト素材/画像/とり.bmp" ] && [ ! -e "$pf/ちょい置き/とり.bmp" ] || fail "the move was not undone"
  send 'click btClose' 'key F4'
  # A pupil's test shows the picture.
  mapfile -t steps < <(choose さくら; choose_own_test 52; printf '%s\n' 'click memoAns' 'key Return')
  send "${steps[@]}"
  ask 'print picture'
  finish
  expect "picture=とり.bmp size="
  expect_not "picture=とり.bmp size=0x0"
}

journey_parcel() {
  first_start
  # The teacher writes the picture test and builds its parcel in the
  # material manager (pane A: the tests folder).
  start_run
  local steps
  mapfile -t steps < <(teacher_mode; picture_test)
  send "${steps[@]}" 'click tbtFolderSeiri' 'select mdlb1 テスト' 'key Return' 'select mflb1 52' 'click btTestExport' \
    'answer はい' 'print Edit1' 'click btOK'
  ask 'print lbMes'
  finish
  expect "Edit1 text=52 絵の問題"
  local parcel="$pf/小包ファイル/52 絵の問題.clz"
  out=$("$dev" parcel list "$parcel") || fail "no parcel built"
  expect "52 絵の問題.txt"
  expect "画像=1"

  # A fresh program folder: the parcel imported there (no password) ...
  local pf2
  pf2=$(fresh pf2)
  run "$pf2" < <(printf '%s\n' quit 'answer はい')
  "$dev" user add --data "$pf2" さくら 3 1 2 pw >/dev/null || fail "registering さくら"
  mkdir -p "$pf2/小包ファイル"
  cp "$parcel" "$pf2/小包ファイル/" || fail "copying the parcel"
  start_run "$pf2"
  mapfile -t steps < <(teacher_mode)
  send "${steps[@]}" 'click tbtFolderSeiri' 'select mdlb1 小包ファイル' 'key Return' 'select mflb1 52' \
    'click btTestImport' 'click btOK' 'answer はい'
  ask 'print Memo1'
  send 'click btOK' 'click btClose' 'key F4'
  # The build made the bitmap a JPEG (the parcel's default) and the test
  # names it so.
  [ -f "$pf2/テスト/52 絵の問題.txt" ] && [ -f "$pf2/テスト素材/画像/とり.jpg" ] || fail "not imported: $reply"
  # ... and answered there, its picture shown.
  mapfile -t steps < <(choose さくら; choose_own_test 52; printf '%s\n' 'click memoAns' 'key Return')
  send "${steps[@]}"
  ask 'print picture'
  answer_all 0 1
  ask 'print lbMondaiIndex'
  ask 'print cobKiroku'
  finish
  expect "picture=とり.jpg size="
  expect_not "size=0x0"
  expect "question={PIC,とり.jpg}なんの鳥?=[はと]"
  expect "lbMondaiIndex text=1 / 1"
  expect "cobKiroku text=１位"
}

journey_practice_and_check() {
  first_start
  pupil さくら
  start_run
  local steps
  mapfile -t steps < <(choose さくら; choose_test 02)
  send "${steps[@]}"
  # Practice mode: every question answered, the practice-end window.
  send 'click bbRensyuu' 'click memoAns'
  answer_all 0 5
  ask 'print FormRensyuuEnd'
  send 'click btClose'
  # Check-practice mode (check and practice together): the same end.
  send 'click bbKakunin' 'click memoAns'
  answer_all 0 5
  ask 'print FormRensyuuEnd'
  send 'click btClose'
  # Check mode on sample 01: its fifth question shows the explanation.
  send 'click bbRensyuu'
  mapfile -t steps < <(choose_test 01)
  send "${steps[@]}" 'click memoAns'
  local n
  for n in 1 2 3 4 5; do
    ask 'print explanation'
    [ "$reply" = "explanation=" ] || break
    send 'click bbNext'
  done
  finish
  expect "FormRensyuuEnd text="
  expect "explanation={解説}1192年に征夷大将軍となった。"
}

# Two programs at once, as on two PCs (each its own one-copy lock): pc_start
# K starts program K on the copy; pc_send K STEP... and pc_ask K STEP talk
# to it as send and ask do; pc_finish K ends it and appends its output to
# $out.
pc_start() {
  local k="$1"
  mkfifo "$work/in$k" "$work/out$k"
  mkdir -m 700 -p "$work/run$k"
  # The other program's pipes stay with this shell only.
  XDG_RUNTIME_DIR="$work/run$k" "$dev" drive --data "$pf" <"$work/in$k" >"$work/out$k" 2>>"$work/stderr" \
    3>&- 4>&- 5>&- 6>&- &
  eval "pc_pid$k=\$!"
  eval "exec $((1 + 2 * k))>\"\$work/in$k\" $((2 + 2 * k))<\"\$work/out$k\""
}
pc_send() {
  local k="$1"
  shift
  printf '%s\n' "$@" >&$((1 + 2 * k))
}
pc_ask() {
  local k="$1"
  pc_send "$k" "$2"
  while :; do
    IFS= read -r -t 60 reply <&$((2 + 2 * k)) || fail "program $k: no answer to '$2'"
    out="$out$reply"$'\n'
    [[ "$reply" == "box "* ]] || break
  done
}
pc_finish() {
  local k="$1" pid rest
  eval "pid=\$pc_pid$k"
  pc_send "$k" quit 'answer はい'
  eval "exec $((1 + 2 * k))>&-"
  rest=$(cat <&$((2 + 2 * k)))
  eval "exec $((2 + 2 * k))<&-"
  wait "$pid" || fail "program $k ended with $?"
  out="$out$rest"$'\n'
}

journey_two_pcs() {
  first_start
  pupil はなこ
  pupil じろう
  out=""
  local k n a steps
  pc_start 1
  pc_start 2
  mapfile -t steps < <(choose はなこ; choose_test 02; printf '%s\n' 'click memoAns' 'key Return')
  pc_send 1 "${steps[@]}"
  mapfile -t steps < <(choose じろう; choose_test 02; printf '%s\n' 'click memoAns' 'key Return')
  pc_send 2 "${steps[@]}"
  # Both answer four questions; the last answer of each is typed, then both
  # confirm it at once.
  for n in 1 2 3 4 5; do
    for k in 1 2; do
      pc_ask $k 'print question'
      a=$(sed -n 's/^question=.*\[\([^]]*\)\].*/\1/p' <<<"$reply")
      pc_send $k "type $a"
      [ $n -eq 5 ] || pc_send $k 'key Return'
    done
  done
  pc_send 1 'key Return'
  pc_send 2 'key Return'
  pc_ask 1 'print lbMondaiIndex'
  pc_ask 2 'print lbMondaiIndex'
  pc_finish 1
  pc_finish 2
  expect "lbMondaiIndex text=5 / 5"
  # Both records are kept, each once.
  local records
  records=$(cat "$pf"/テスト成績/*.txt | iconv -f CP932 -t UTF-8)
  [ "$(grep -c 'はなこ' <<<"$records")" = 1 ] || fail "records: $records"
  [ "$(grep -c 'じろう' <<<"$records")" = 1 ] || fail "records: $records"
  # After a restart the ranking lists both.
  run < <(choose はなこ; choose_test 02; printf '%s\n' 'print cobKiroku' quit 'answer はい')
  expect "cobKiroku text=１位"
}

# From the rest-time league page: the hurdle race with its fewest hurdles on
# automatic, run until its result window shows.
league_hurdle_race() {
  local n
  send 'click bbLgGame'
  ask 'print cbAuto'
  [[ "$reply" == *" checked=1 "* ]] || send 'click cbAuto'
  send 'click bbHur' 'select cobHurMax ６台'
  for ((n = 0; n < 40; n++)); do
    send 'idle 2000'
    ask 'print windows'
    [[ "$reply" != windows=TFormGameWinMes* ]] || break
  done
  [[ "$reply" == windows=TFormGameWinMes* ]] || fail "the race did not end: $reply"
}

journey_rest_time() {
  first_start
  pupil さくら
  # A test-mode run of sample 02 without a mistake; the title animation
  # makes the award (with the roulette chance when it comes): points and
  # items on the items page.
  start_run
  local steps
  mapfile -t steps < <(choose さくら; choose_test 02; printf '%s\n' 'click memoAns' 'key Return')
  send "${steps[@]}"
  answer_all 0 5
  await_award
  send 'click btKojinKiroku' 'click bbYasumijikan'
  ask 'print points'
  local awarded="$reply"
  finish
  grep -q '^player=さくら points=[1-9][0-9]* total=[1-9][0-9]* items=' <<<"$awarded" || fail "no award: $awarded"

  # After a restart the points and items are kept.
  run < <(choose さくら; rest_time; printf '%s\n' 'print points' quit 'answer はい')
  expect "$awarded"
  local points total items code
  points=$(sed -n 's/.* points=\([0-9]*\) .*/\1/p' <<<"$awarded")
  total=$(sed -n 's/.* total=\([0-9]*\) .*/\1/p' <<<"$awarded")
  items=${awarded##* items=}
  code=$("$dev" user list --data "$pf" | awk -F, '$4 == "さくら" { print $6; exit }')

  # A league duel costs 1000 points: with fewer the game button refuses it.
  # An award is mostly a few hundred points; one with a rare item is worth
  # more, and then the pupil has spent all but 999 of it first.
  if ((points >= 1000)); then
    points=999
    "$dev" points save --data "$pf" --player さくら --code "$code" --year 3 --class 1 "count.16=$points" \
      >/dev/null || fail "spending points"
  fi
  run < <(choose さくら; rest_time; printf '%s\n' 'print points' 'select pcFruit tsLg' 'click bbLgGame' 'answer OK' \
    quit 'answer はい')
  expect "player=さくら points=$points total=$total items=$items"
  expect "box OK: 休み時間ポイントがたりません。"
  [ ! -e "$pf/休み時間/リーグ戦.txt" ] || fail "a refused duel was booked"

  # The pupil has saved up 1000 points more over other runs.
  "$dev" points save --data "$pf" --player さくら --code "$code" --year 3 --class 1 \
    "count.16=$((points + 1000))" "total.16=$((total + 1000))" >/dev/null || fail "saving up points"

  # A league duel through the game hub: automatic play, the hurdle race,
  # the quickest of the quick games on automatic with its fewest hurdles
  # (six: about half a minute of real time). The result window comes at
  # the end of the race; the duel is booked when the hub closes.
  start_run
  mapfile -t steps < <(choose さくら; rest_time; printf '%s\n' 'select pcFruit tsLg')
  send "${steps[@]}"
  ask 'print points'
  [ "$reply" = "player=さくら points=$((points + 1000)) total=$((total + 1000)) items=$items" ] ||
    fail "the saved-up points: $reply"
  league_hurdle_race
  send 'click btClose'
  ask 'print windows'
  [ "$reply" = "windows=Form1" ] || fail "the hub stayed open: $reply"
  ask 'print points'
  local paid="$reply"
  finish
  [ "$paid" = "player=さくら points=$points total=$((total + 1000)) items=$items" ] || fail "the duel's cost: $paid"
  # The league file holds the pupil's one game, won or lost.
  out=$("$dev" crypt decode "$pf/休み時間/リーグ戦.txt") || fail "no league file"
  grep -qE '^[0-9.]+,00000001,0000000(1,00000000|0,00000001),[^,]*,.*,小３-１組,さくら$' <<<"$out" ||
    fail "the duel is not booked"

  # After a restart the points are still those after the duel.
  run < <(choose さくら; rest_time; printf '%s\n' 'print points' quit 'answer はい')
  expect "$paid"
}

# A private sound server for the sound journey: PulseAudio with one null sink,
# its socket in the journey's folder, ended with the journey. Sets
# PULSE_SERVER for the programs the journey starts. Without PulseAudio, or
# when it cannot start here, the journey is skipped with the reason.
sound_server() {
  command -v pulseaudio >/dev/null && command -v pactl >/dev/null && command -v parec >/dev/null ||
    { echo "journey $journey: skipped: no pulseaudio, pactl or parec (scripts/setup installs them)" >&2; exit 77; }
  local dir="$work/pulse"
  mkdir -m 700 -p "$dir/home" "$dir/run"
  export PULSE_SERVER="unix:$dir/run/native"
  # As a session's own server, also for root (CI): no system instance, no
  # session bus, no idle exit, none of the machine's configuration files. It
  # returns once the server is ready; `pactl exit` ends it with the journey.
  HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/home" \
    pulseaudio --daemonize=yes -n --system=false --exit-idle-time=-1 --disallow-exit=false \
    --log-target="file:$dir/log" --log-level=error \
    -L "module-null-sink sink_name=journey rate=44100" \
    -L "module-native-protocol-unix socket=$dir/run/native auth-anonymous=1" 3>&- 4>&- 5>&- 6>&- ||
    { echo "journey $journey: skipped: the sound server did not start: $(tail -n 3 "$dir/log" 2>/dev/null)" >&2; exit 77; }
  trap 'kill ${DRIVE_PID:-} 2>/dev/null; pactl exit >/dev/null 2>&1; rm -rf "$work"' EXIT
  pactl info >/dev/null || fail "the sound server does not answer"
}
# The same with PipeWire: the daemon, its session manager (on a private
# session bus) and its PulseAudio service, their sockets in the journey's
# folder, a null sink "journey" made the default. Sets PULSE_SERVER as
# sound_server does; without PipeWire, or when it cannot start here, the
# journey is skipped with the reason.
pipewire_server() {
  local c
  for c in pipewire wireplumber pipewire-pulse dbus-daemon pactl parec; do
    command -v "$c" >/dev/null ||
      { echo "journey $journey: skipped: no $c (scripts/setup installs PipeWire)" >&2; exit 77; }
  done
  local dir="$work/pipewire"
  mkdir -m 700 -p "$dir/home" "$dir/run"
  # until_ready TEST...: PipeWire tells nobody when its sockets are ready, so
  # TEST is tried until it succeeds, for ten seconds at most.
  until_ready() {
    local i
    for ((i = 0; i < 200; i++)); do
      "$@" >/dev/null 2>&1 && return 0
      sleep 0.05
    done
    echo "journey $journey: skipped: PipeWire did not start ($*): $(tail -n 3 "$dir/log" 2>/dev/null)" >&2
    exit 77
  }
  # The bus returns once it is ready. The servers run as the session's own,
  # with none of the machine's or the user's configuration; their process
  # ids are ended with the journey.
  pipewire_pids=$(HOME="$dir/home" dbus-daemon --session --fork --nopidfile --print-pid=1 \
    --address="unix:path=$dir/run/bus" 3>&- 4>&- 5>&- 6>&-) ||
    { echo "journey $journey: skipped: no session bus" >&2; exit 77; }
  trap 'kill ${DRIVE_PID:-} $pipewire_pids 2>/dev/null; rm -rf "$work"' EXIT
  local env=(env HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/home"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/run/bus")
  "${env[@]}" pipewire >>"$dir/log" 2>&1 3>&- 4>&- 5>&- 6>&- &
  pipewire_pids="$pipewire_pids $!"
  until_ready test -S "$dir/run/pipewire-0"
  "${env[@]}" wireplumber >>"$dir/log" 2>&1 3>&- 4>&- 5>&- 6>&- &
  pipewire_pids="$pipewire_pids $!"
  "${env[@]}" pipewire-pulse >>"$dir/log" 2>&1 3>&- 4>&- 5>&- 6>&- &
  pipewire_pids="$pipewire_pids $!"
  export PULSE_SERVER="unix:$dir/run/pulse/native"
  until_ready pactl info
  pactl load-module module-null-sink sink_name=journey >/dev/null || fail "no null sink on PipeWire"
  pactl set-default-sink journey || fail "the null sink is not the default"
}
# listen NAME: records what the sink plays from now on into $work/NAME.raw;
# heard NAME ends the recording and fails unless something other than
# silence was played.
listen() {
  parec --device=journey.monitor --format=s16le --rate=8000 --channels=1 --raw --latency-msec=50 >"$work/$1.raw" 2>/dev/null \
    3>&- 4>&- 5>&- 6>&- &
  eval "listen_$1=\$!"
}
heard() {
  local pid
  eval "pid=\$listen_$1"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # A few samples away from zero: sound reached the sink.
  local loud
  loud=$(tr -d '\000\001\377' <"$work/$1.raw" | wc -c)
  [ "$loud" -gt 200 ] ||
    fail "no sound reached the sink: $1 ($(wc -c <"$work/$1.raw") bytes recorded, $loud not silent; $(pactl list sinks | grep -E '^\s*(Mute|Volume):' | tr -s ' \t\n' ' '))"
  # As loud as a pupil hears it: the program's sounds reach up to nine
  # tenths of full scale; a sound at 5 % of the sink's volume peaks near 4.
  local peak
  peak=$(python3 - "$work/$1.raw" <<'PY'
import array, sys
data = open(sys.argv[1], "rb").read()
samples = array.array("h", data[: len(data) // 2 * 2])
print(max((abs(s) for s in samples), default=0))
PY
)
  [ "$peak" -ge 3000 ] ||
    fail "the sound at the sink is too quiet: $1 peaks at $peak of 32767; $(pactl list sinks | grep -E '^\s*(Mute|Volume):' | tr -s ' \t\n' ' ')"
}

# Sounds as a pupil hears them: the BGM ticked in the main window, the
# answer sounds of a test, a league duel with the game's sounds; the program
# ends normally each time. With SOUND=off there is no sound server: the same
# journey runs silently.
journey_sound() {
  first_start
  pupil さくら
  local with_server=1
  if [ "${SOUND:-on}" = off ]; then
    with_server=0
    export PULSE_SERVER="unix:$work/no-server"
  else
    sound_server
  fi
  # A tune in the BGM folder: eight notes of a scale, four seconds.
  mkdir -p "$pf/画像と音声/BGM"
  python3 - "$pf/画像と音声/BGM/scale.wav" <<'PY' || fail "making the tune"
import math, struct, sys, wave
rate = 22050
notes = [262, 294, 330, 349, 392, 440, 494, 523]
frames = b"".join(struct.pack("<h", int(9000 * math.sin(2 * math.pi * f * i / rate)))
                  for f in notes for i in range(rate // 2))
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate); w.writeframes(frames)
PY
  start_run
  local steps n
  # The BGM: ticked, it plays (a stream on the sink while it does).
  ((with_server)) && listen bgm
  # (The null sink takes up to two seconds to pass the first sound on.)
  # The volume box shows the sound server's volume (the mixer reaches it
  # through ALSA's PulseAudio plugin): the first start, without a server,
  # knew no volume and stored none, so this start leaves the sink at its
  # 100 %.
  if ((with_server)); then
    ask 'print udVolume'
    [[ "$reply" == "udVolume text=100 "* ]] || fail "the volume is not the sink's 100: $reply"
  fi
  send 'click cbBGM' 'idle 3500'
  ask 'print cbBGM'
  [[ "$reply" == *" checked=1 "* ]] || fail "the BGM is not ticked: $reply"
  if ((with_server)); then
    [ -n "$(pactl list short sink-inputs)" ] || fail "no stream on the sink while the BGM plays"
    heard bgm
  fi
  send 'click cbBGM'
  ask 'print cbBGM'
  [[ "$reply" == *" checked=0 "* ]] || fail "the BGM is still ticked: $reply"
  # A test answered with one mistake: the right and wrong sounds.
  mapfile -t steps < <(choose さくら; choose_test 02; printf '%s\n' 'click memoAns' 'key Return')
  send "${steps[@]}"
  ask 'print edTitle'
  ((with_server)) && listen answers
  # The wrong answer's buzz plays out before the pupil goes on (the next
  # key would stop it before the sink passes it on).
  send 'type 999' 'key Return' 'idle 2000' 'key Return'
  answer_all 0 5
  ask 'print lbMondaiIndex'
  [[ "$reply" == "lbMondaiIndex text=5 / 5"* ]] || fail "the test did not end: $reply"
  ((with_server)) && heard answers
  await_award
  finish
  expect "lbMondaiIndex text=5 / 5"

  # A league duel: the hurdle race on automatic, with its sounds.
  local code
  code=$("$dev" user list --data "$pf" | awk -F, '$4 == "さくら" { print $6; exit }')
  "$dev" points save --data "$pf" --player さくら --code "$code" --year 3 --class 1 "count.16=5000" "total.16=5000" \
    >/dev/null || fail "saving up points"
  start_run
  mapfile -t steps < <(choose さくら; rest_time; printf '%s\n' 'select pcFruit tsLg')
  send "${steps[@]}"
  ask 'print points'
  [[ "$reply" == "player=さくら points=5000 "* ]] || fail "the saved-up points: $reply"
  ((with_server)) && listen game
  league_hurdle_race
  ((with_server)) && heard game
  send 'click btClose'
  finish
  # The duel was booked at the normal end.
  [ -e "$pf/休み時間/リーグ戦.txt" ] || fail "the duel was not booked"
}

# The end after sounds, as a pupil ends: a test with one wrong answer (the
# right and wrong answers' sounds reach the sink), then 終了 and はい while
# the sound server runs; the program ends with status 0. SOUND names the
# private server: pulseaudio or pipewire.
journey_sound_end() {
  first_start
  pupil さくら
  case "${SOUND:-pulseaudio}" in
    pulseaudio) sound_server ;;
    pipewire) pipewire_server ;;
    *) fail "SOUND=${SOUND} is neither pulseaudio nor pipewire" ;;
  esac
  # An earlier version of the program left its wrong answer's sound in the
  # private temporary folder: a file of the same length, here silent. The
  # program plays its own sound.
  export TMPDIR="$work/tmp"
  local kept="$TMPDIR/pelmora-$(id -u)"
  mkdir -m 700 -p "$kept"
  "$dev" override sound メイン不正解.wav TESTMIS "$work/buzz.wav" --data "$pf" >/dev/null || fail "the built-in buzz"
  { head -c 44 "$work/buzz.wav"; head -c $(($(stat -c %s "$work/buzz.wav") - 44)) /dev/zero; } >"$kept/builtin-TESTMIS.wav"
  local steps a
  mapfile -t steps < <(choose さくら; choose_test 02; printf '%s\n' 'click memoAns' 'key Return')
  # (Listening from the start: the monitor of a sink that was idle passes
  # sound on only after a moment.)
  listen answers
  start_run
  send "${steps[@]}"
  ask 'print edTitle'
  ask 'print question'
  a=$(sed -n 's/^question=.*\[\([^]]*\)\].*/\1/p' <<<"$reply")
  [ -n "$a" ] || fail "no answer in the question: $reply"
  # The wrong answer's buzz plays out (the next key would stop it) and
  # reaches the sink, which passes a first sound on within two seconds.
  send 'type 999' 'key Return' 'idle 2000'
  ask 'print lbMondaiIndex'
  heard answers
  send 'key Return' "type $a" 'key Return'
  ask 'print lbMondaiIndex'
  [[ "$reply" == "lbMondaiIndex text=1 / 5"* ]] || fail "the first question was not answered: $reply"
  finish
}

# The program started at 200 % on small screens: 1366 x 768 (2732 x 1536
# pixels), where the main window fits, opens with its frame inside the
# screen; 1280 x 720 (2560 x 1440 pixels), lower than the main window's
# least height, opens at the screen's top-left, its title bar on the screen.
journey_scaled() {
  first_start
  local size
  for size in 2732x1536 2560x1440; do
    out=$(QT_SCALE_FACTOR=2 "$dev" drive --data "$pf" --size "$size" 2>"$work/stderr" \
      < <(printf '%s\n' 'print frame' quit 'answer はい')) || fail "the run on $size ended with $?"
    grep -q '^frame=' <<<"$out" || fail "no frame on $size"
    local frame
    frame=$(grep '^frame=' <<<"$out")
    if [ "$size" = 2732x1536 ]; then
      [[ "$frame" == *" available=1366x768+0+0 inside=1" ]] || fail "not inside on $size: $frame"
    else
      [[ "$frame" == frame=*+0+0" available=1280x720+0+0 inside=0" ]] || fail "not at the top-left on $size: $frame"
    fi
  done
}

"journey_$journey"
echo "journey $journey: passed"
