<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="xx" sourcelanguage="ja">
<context>
    <name>First</name>
    <message>
        <source>設定</source>
        <translation>Réglage</translation>
    </message>
    <message>
        <source>二行
の文</source>
        <translation>Two lines
of text</translation>
    </message>
    <message>
        <source>&quot;引用&quot; &amp; &apos;記号&apos; &lt;a&gt;</source>
        <translation>&quot;quoted&quot; &amp; &apos;marks&apos; &lt;a&gt; &amp;lt;</translation>
    </message>
    <message>
        <source>区切り;[括弧]\n</source>
        <translation>semi;colon [brackets] back\slash\n ${NAME} %1</translation>
    </message>
    <message>
        <source>タブ</source>
        <translation>a&#x9;tab</translation>
    </message>
    <message>
        <source>未訳</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>空</source>
        <translation type="unfinished"/>
    </message>
    <message>
        <source>途中</source>
        <translation type="unfinished">Half done</translation>
    </message>
    <message>
        <source>消えた</source>
        <translation type="vanished">Gone</translation>
    </message>
    <message>
        <source>古い</source>
        <translation type="obsolete">Old</translation>
    </message>
    <message>
        <source>注釈</source>
        <comment>a disambiguation the program never gives</comment>
        <translation>Commented</translation>
    </message>
</context>
<context>
    <name>Second</name>
    <message>
        <source>設定</source>
        <oldsource>旧設定</oldsource>
        <translatorcomment>a note for translators only</translatorcomment>
        <translation>Other context</translation>
    </message>
    <message>
        <source>注釈</source>
        <comment>one sense</comment>
        <translation>With comment</translation>
    </message>
    <message>
        <source>注釈</source>
        <translation>Without comment</translation>
    </message>
</context>
</TS>
