<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="ja">
<context>
    <name>Fendra_P</name>
    <message>
        <source>設定ﾌｧｲﾙが大きすぎるため、設定を保存できません。
何も変更していません。</source>
        <translation>Die Einstellungsdatei ist zu groß, die Einstellungen lassen sich nicht speichern.
Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>%1件</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>画像ﾌｧｲﾙ (bmp gif jpg wmf)</source>
        <translation>Bilder (bmp gif jpg wmf)</translation>
    </message>
    <message>
        <source>読み込める画像ﾌｧｲﾙ (bmp gif jpg jpeg png wmf)</source>
        <translation>Alle lesbaren Bilder (bmp gif jpg jpeg png wmf)</translation>
    </message>
    <message>
        <source>画像ﾌｧｲﾙを開く</source>
        <translation>Bilddatei öffnen</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>画像ﾌｧｨﾙ(ｵﾌﾞｼﾞｪ)...</source>
        <translation>Objektbild...</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙﾊﾟｽ ：</source>
        <translation>Dateipfad:</translation>
    </message>
    <message>
        <source>選択</source>
        <translation>Wählen</translation>
    </message>
    <message>
        <source>画像ﾌｧｨﾙ(背景)...</source>
        <translation>Hintergrundbild...</translation>
    </message>
    <message>
        <source>ｵﾌﾞｼﾞｪのMax件数</source>
        <translation>Max. Objekte</translation>
    </message>
    <message>
        <source>このﾌｧｲﾙは画像として読み込めません。
別の画像ﾌｧｲﾙを選んで下さい。</source>
        <translation>Diese Datei lässt sich nicht als Bild lesen.
Bitte wählen Sie eine andere Bilddatei.</translation>
    </message>
</context>
<context>
    <name>Fendra_S</name>
    <message>
        <source>１度、設定画面を開いて下さい！</source>
        <translation>Bitte öffnen Sie zuerst einmal die Einstellungen!</translation>
    </message>
</context>
<context>
    <name>Usage</name>
    <message>
        <source>Usage: fendra [COMMAND]
A screen saver of drifting, spinning sprites over a background picture.

  (none)             run the saver full screen; a key or a mouse button ends it
  /s                 the same, as a screen-saver host starts it: moving the mouse ends it too
  /c                 open the settings dialog, to choose the object picture and the background
  /p ID              show the still preview inside the X window ID (decimal or 0x-hex)
  /a ID              change the screen-saver password (nothing here: the desktop&apos;s locker
                     owns passwords)
  -root, --root      run as a hack of XScreenSaver: draw into the window XSCREENSAVER_WINDOW
                     names, or into the root window
  -window-id ID, --window-id ID
                     draw the saver into the X window ID (decimal or 0x-hex)
  -h, --help         show this text
  --version          show the version

A screen-saver host starts it when the computer is idle: XScreenSaver runs &quot;fendra --root&quot;,
xautolock or xss-lock &quot;fendra /s&quot; (see the README).
The slash may also be a dash, and the letter either case (-s, /S). The settings and the
pictures chosen live beside the program, or in $XDG_CONFIG_HOME/fendra (~/.config/fendra)
when the program&apos;s folder is not writable. Any other command line ends at once.
</source>
        <translation>Aufruf: fendra [BEFEHL]
Ein Bildschirmschoner mit treibenden, sich drehenden Figuren über einem Hintergrundbild.

  (keiner)           den Schoner im Vollbild zeigen; eine Taste oder Maustaste beendet ihn
  /s                 ebenso, wie ein Bildschirmschoner-Dienst ihn startet: auch die Maus beendet ihn
  /c                 die Einstellungen öffnen, um Objektbild und Hintergrund zu wählen
  /p ID              die Vorschau im X-Fenster ID zeigen (dezimal oder 0x-hexadezimal)
  /a ID              das Bildschirmschoner-Kennwort ändern (hier nichts: Kennwörter gehören der
                     Bildschirmsperre des Desktops)
  -root, --root      als Modul von XScreenSaver laufen: in das Fenster zeichnen, das
                     XSCREENSAVER_WINDOW nennt, oder in das Wurzelfenster
  -window-id ID, --window-id ID
                     den Schoner in das X-Fenster ID zeichnen (dezimal oder 0x-hexadezimal)
  -h, --help         diesen Text zeigen
  --version          die Version zeigen

Ein Bildschirmschoner-Dienst startet es, wenn der Rechner untätig ist: XScreenSaver ruft
&quot;fendra --root&quot; auf, xautolock oder xss-lock &quot;fendra /s&quot; (siehe README).
Der Schrägstrich darf auch ein Bindestrich sein, der Buchstabe groß oder klein (-s, /S). Die
Einstellungen und die gewählten Bilder liegen neben dem Programm, oder in $XDG_CONFIG_HOME/fendra
(~/.config/fendra), wenn der Ordner des Programms nicht beschreibbar ist. Jeder andere Aufruf endet
sofort.
</translation>
    </message>
</context>
</TS>
