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
    <message>
        <source>このﾌｧｲﾙに書き込めないため、設定を保存できません。
何も変更していません。</source>
        <translation>Die Einstellungen lassen sich nicht speichern, weil diese Datei nicht beschreibbar ist.
Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>設定を保存できません。何も変更していません。</source>
        <translation>Die Einstellungen lassen sich nicht speichern. Es wurde nichts geändert.</translation>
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
    <name>SettingsFolder</name>
    <message>
        <source>設定を置くﾎｰﾑﾌｫﾙﾀﾞがありません。</source>
        <translation>Es gibt keinen persönlichen Ordner für die Einstellungen.</translation>
    </message>
    <message>
        <source>これはﾌｫﾙﾀﾞではありません。</source>
        <translation>Dies ist kein Ordner.</translation>
    </message>
    <message>
        <source>このﾌｫﾙﾀﾞを自分だけのものにできません。</source>
        <translation>Dieser Ordner lässt sich nicht allein Ihnen zuordnen.</translation>
    </message>
    <message>
        <source>このﾌｫﾙﾀﾞを作れません。</source>
        <translation>Dieser Ordner lässt sich nicht anlegen.</translation>
    </message>
    <message>
        <source>このﾌｫﾙﾀﾞは別のﾕｰｻﾞｰのものです。</source>
        <translation>Dieser Ordner gehört einem anderen Benutzer.</translation>
    </message>
    <message>
        <source>このﾌｫﾙﾀﾞには他のﾕｰｻﾞｰも書き込めます。</source>
        <translation>In diesen Ordner können auch andere Benutzer schreiben.</translation>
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
                     draw the saver into the X window ID (decimal or 0x-hex), also
                     beside -root
  With -root or -window-id, these options of XScreenSaver&apos;s hacks (one dash or two):
  -fps, -no-fps      show the frames per second and the processor&apos;s share, or not
  -display NAME      draw on that X display
  -object FILE       show the picture in FILE as the object, as the settings dialog
                     prepares it (its centred square at 64 x 64), in place of the chosen one
  -background FILE   show the picture in FILE as the background (stretched to 512 x 384)
  -geometry SPEC, -visual NAME, -delay N, -install, -mono, -sync, -pair
                     accepted and passed over
  -h, --help         show this text
  --version          show the version

A screen-saver host starts it when the computer is idle: XScreenSaver runs &quot;fendra --root&quot;,
xautolock or xss-lock &quot;fendra /s&quot; (see the README).
The slash may also be a dash, and the letter either case (-s, /S). An installed program keeps
the settings and the pictures chosen in $XDG_CONFIG_HOME/fendra (~/.config/fendra) for every
user, reading those placed beside it as defaults; one run from its own folder keeps them
beside itself, or in that folder when its own is not writable. Any other command line ends
at once.

On a Wayland desktop (WAYLAND_DISPLAY set), the saver covers every output itself, through
the layer shell of sway and other wlroots compositors; swayidle starts it after five idle
minutes with:  swayidle -w timeout 300 &apos;fendra /s&apos;
/p, -root and -window-id need an X display there.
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
                     den Schoner in das X-Fenster ID zeichnen (dezimal oder 0x-hexadezimal),
                     auch neben -root
  Mit -root oder -window-id diese Optionen der Module von XScreenSaver (ein oder zwei Striche):
  -fps, -no-fps      die Bilder pro Sekunde und den Anteil des Prozessors zeigen, oder nicht
  -display NAME      auf diesem X-Display zeichnen
  -object FILE       das Bild in FILE als Objekt zeigen, wie die Einstellungen es vorbereiten
                     (sein mittiges Quadrat in 64 x 64), anstelle des gewählten
  -background FILE   das Bild in FILE als Hintergrund zeigen (auf 512 x 384 gestreckt)
  -geometry SPEC, -visual NAME, -delay N, -install, -mono, -sync, -pair
                     angenommen und übergangen
  -h, --help         diesen Text zeigen
  --version          die Version zeigen

Ein Bildschirmschoner-Dienst startet es, wenn der Rechner untätig ist: XScreenSaver ruft
&quot;fendra --root&quot; auf, xautolock oder xss-lock &quot;fendra /s&quot; (siehe README).
Der Schrägstrich darf auch ein Bindestrich sein, der Buchstabe groß oder klein (-s, /S). Ein
installiertes Programm hält die Einstellungen und die gewählten Bilder für jeden Benutzer in
$XDG_CONFIG_HOME/fendra (~/.config/fendra) und liest die neben ihm abgelegten als Vorgaben; eines,
das aus seinem eigenen Ordner läuft, hält sie neben sich, oder dort, wenn sein Ordner nicht
beschreibbar ist. Jeder andere Aufruf endet sofort.

Auf einem Wayland-Desktop (WAYLAND_DISPLAY gesetzt) deckt der Schoner jeden Bildschirm selbst ab,
über die Layer-Shell von sway und anderen wlroots-Compositoren; swayidle startet ihn nach fünf
untätigen Minuten mit:  swayidle -w timeout 300 &apos;fendra /s&apos;
/p, -root und -window-id brauchen dort ein X-Display.
</translation>
    </message>
    <message>
        <source>Usage: Fendra.scr [/s | /c | /p HWND | /a HWND]
A screen saver of drifting, spinning sprites over a background picture.

  /s           run the saver full screen, as the system starts it when the computer is
               idle: a key, a mouse button or moving the mouse ends it
  /c           open the settings dialog, to choose the object picture and the background
  /p HWND      show the still preview inside the window HWND (the little monitor of the
               screen-saver settings)
  /a HWND      change the screen-saver password (nothing on Windows NT and later, where
               the system asks for the user&apos;s own password)
  (none)       run the saver full screen; a key or a mouse button ends it
  /?, --help   show this text
  --version    show the version

To install it, right-click Fendra.scr and choose Install, or run fendra-setup.exe; it is then
the screen saver chosen in the screen-saver settings. The settings and the pictures chosen are
kept beside Fendra.scr, or in %APPDATA%\Fendra when that folder cannot be written.
The slash may also be a dash, and the letter either case (-s, /S). Any other command line ends
at once.
</source>
        <translation>Aufruf: Fendra.scr [/s | /c | /p HWND | /a HWND]
Ein Bildschirmschoner mit treibenden, sich drehenden Figuren über einem Hintergrundbild.

  /s           den Schoner im Vollbild zeigen, wie das System ihn startet, wenn der Computer
               ruht: eine Taste, eine Maustaste oder eine Mausbewegung beendet ihn
  /c           die Einstellungen öffnen, um das Objektbild und den Hintergrund zu wählen
  /p HWND      die ruhende Vorschau im Fenster HWND zeigen (dem kleinen Monitor der
               Bildschirmschoner-Einstellungen)
  /a HWND      das Kennwort des Bildschirmschoners ändern (nichts unter Windows NT und später,
               wo das System nach dem eigenen Kennwort des Benutzers fragt)
  (keiner)     den Schoner im Vollbild zeigen; eine Taste oder eine Maustaste beendet ihn
  /?, --help   diesen Text zeigen
  --version    die Version zeigen

Zum Installieren Fendra.scr mit der rechten Maustaste anklicken und „Installieren“ wählen, oder
fendra-setup.exe ausführen; danach ist er der in den Bildschirmschoner-Einstellungen gewählte
Schoner. Die Einstellungen und die gewählten Bilder liegen neben Fendra.scr, oder in
%APPDATA%\Fendra, wenn jener Ordner nicht beschreibbar ist.
Der Schrägstrich darf auch ein Bindestrich sein und der Buchstabe groß oder klein (-s, /S). Jede
andere Befehlszeile endet sofort.
</translation>
    </message>
</context>
</TS>
