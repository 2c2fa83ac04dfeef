<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="yy" sourcelanguage="ja">
<context>
    <name>First</name>
    <message>
        <source>設定</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
