<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Fendra_P</name>
    <message>
        <source>設定ﾌｧｲﾙが大きすぎるため、設定を保存できません。
何も変更していません。</source>
        <translation>The settings file is too large, so the settings cannot be saved.
Nothing has been changed.</translation>
    </message>
    <message>
        <source>%1件</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>画像ﾌｧｲﾙ (bmp gif jpg wmf)</source>
        <translation>Pictures (bmp gif jpg wmf)</translation>
    </message>
    <message>
        <source>読み込める画像ﾌｧｲﾙ (bmp gif jpg jpeg png wmf)</source>
        <translation>All readable pictures (bmp gif jpg jpeg png wmf)</translation>
    </message>
    <message>
        <source>画像ﾌｧｲﾙを開く</source>
        <translation>Open a picture file</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>画像ﾌｧｨﾙ(ｵﾌﾞｼﾞｪ)...</source>
        <translation>Object file...</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙﾊﾟｽ ：</source>
        <translation>File path:</translation>
    </message>
    <message>
        <source>選択</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>画像ﾌｧｨﾙ(背景)...</source>
        <translation>Background file...</translation>
    </message>
    <message>
        <source>ｵﾌﾞｼﾞｪのMax件数</source>
        <translation>Max. objects</translation>
    </message>
    <message>
        <source>このﾌｧｲﾙは画像として読み込めません。
別の画像ﾌｧｲﾙを選んで下さい。</source>
        <translation>This file cannot be read as a picture.
Please choose another picture file.</translation>
    </message>
    <message>
        <source>このﾌｧｲﾙに書き込めないため、設定を保存できません。
何も変更していません。</source>
        <translation>The settings cannot be saved, because this file cannot be written.
Nothing has been changed.</translation>
    </message>
    <message>
        <source>設定を保存できません。何も変更していません。</source>
        <translation>The settings cannot be saved. Nothing has been changed.</translation>
    </message>
</context>
<context>
    <name>Fendra_S</name>
    <message>
        <source>１度、設定画面を開いて下さい！</source>
        <translation>Please open the settings once first!</translation>
    </message>
</context>
<context>
    <name>SettingsFolder</name>
    <message>
        <source>設定を置くﾎｰﾑﾌｫﾙﾀﾞがありません。</source>
        <translation>There is no home folder to keep the settings in.</translation>
    </message>
    <message>
        <source>これはﾌｫﾙﾀﾞではありません。</source>
        <translation>This is not a folder.</translation>
    </message>
    <message>
        <source>このﾌｫﾙﾀﾞを自分だけのものにできません。</source>
        <translation>This folder cannot be made yours alone.</translation>
    </message>
    <message>
        <source>このﾌｫﾙﾀﾞを作れません。</source>
        <translation>This folder cannot be created.</translation>
    </message>
    <message>
        <source>このﾌｫﾙﾀﾞは別のﾕｰｻﾞｰのものです。</source>
        <translation>This folder belongs to another user.</translation>
    </message>
    <message>
        <source>このﾌｫﾙﾀﾞには他のﾕｰｻﾞｰも書き込めます。</source>
        <translation>Other users can write to this folder too.</translation>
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
        <translation>Usage: fendra [COMMAND]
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
        <translation>Usage: Fendra.scr [/s | /c | /p HWND | /a HWND]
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
</translation>
    </message>
</context>
</TS>
