<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Spoken</name>
    <message numerus="yes">
        <source>The unicorn brings %n bonus points!</source>
        <translation>
            <numerusform>The unicorn brings %n bonus point!</numerusform>
            <numerusform>The unicorn brings %n bonus points!</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1. %2, %n points</source>
        <translation>
            <numerusform>%1. %2, %n point</numerusform>
            <numerusform>%1. %2, %n points</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cards</source>
        <translation>
            <numerusform>%n card</numerusform>
            <numerusform>%n cards</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Board of %n cards</source>
        <translation>
            <numerusform>Board of %n card</numerusform>
            <numerusform>Board of %n cards</numerusform>
        </translation>
    </message>
</context>
</TS>
