<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>First</name>
    <message>
        <source>画像ﾌｧｲﾙ</source>
        <translation variants="yes"><lengthvariant>Picture file</lengthvariant><lengthvariant>Picture</lengthvariant></translation>
    </message>
</context>
</TS>
