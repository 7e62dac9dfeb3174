<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu">
<context>
    <name>Spoken</name>
    <message>
        <source>Card %1 of row %2, face down</source>
        <translation>%2. sor, %1. kártya, képpel lefelé</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>A card turned up: the animal&apos;s name, then the letter it begins with, as painted on it.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Kis méret</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Kilépés</translation>
    </message>
    <message>
        <source>Game paused</source>
        <translation>A játék szünetel</translation>
    </message>
    <message>
        <source>High scores</source>
        <translation>Legjobb eredmények</translation>
    </message>
    <message>
        <source>New high score</source>
        <translation>Új rekord</translation>
    </message>
    <message>
        <source>Unicorn bonus</source>
        <translation>Egyszarvú-bónusz</translation>
    </message>
    <message>
        <source>You won</source>
        <translation>Nyertél!</translation>
    </message>
    <message>
        <source>About Pairlings</source>
        <translation>A Pairlings névjegye</translation>
    </message>
    <message>
        <source>Start a new game?</source>
        <translation>Új játékot kezdesz?</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>A neved</translation>
    </message>
    <message>
        <source>Unicorn bonus %1</source>
        <translation>Egyszarvúbónusz %1</translation>
    </message>
    <message>
        <source>Total score %1</source>
        <translation>Összpontszám %1</translation>
    </message>
    <message>
        <source>A pair! %1.</source>
        <extracomment>The verdict on the second card turned, then that card&apos;s animal.</extracomment>
        <translation>Egy pár! %1.</translation>
    </message>
    <message>
        <source>Not a pair. %1.</source>
        <extracomment>The verdict on the second card turned, then that card&apos;s animal.</extracomment>
        <translation>Ez nem pár. %1.</translation>
    </message>
    <message>
        <source>Face down again.</source>
        <extracomment>The two cards of a miss turn back face down.</extracomment>
        <translation>Újra képpel lefelé.</translation>
    </message>
    <message numerus="yes">
        <source>The unicorn brings %n bonus points!</source>
        <translation>
            <numerusform>Az egyszarvú %n bónuszpontot hoz!</numerusform>
        </translation>
    </message>
    <message>
        <source>All pairs found!</source>
        <translation>Minden pár megvan!</translation>
    </message>
    <message>
        <source>Please wait.</source>
        <extracomment>A key pressed while a pair is being judged and no card can turn.</extracomment>
        <translation>Várj egy kicsit.</translation>
    </message>
    <message>
        <source>Already open.</source>
        <extracomment>A key pressed on the card that is already turned up.</extracomment>
        <translation>Ez már fel van fordítva.</translation>
    </message>
    <message>
        <source>New cards dealt.</source>
        <translation>Új kártyák kiosztva.</translation>
    </message>
    <message>
        <source>Quit the game?</source>
        <translation>Kilépsz a játékból?</translation>
    </message>
    <message>
        <source>About the game</source>
        <translation>A játékról</translation>
    </message>
    <message numerus="yes">
        <source>%1. %2, %n points</source>
        <translation>
            <numerusform>%1. %2, %n pont</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a board</source>
        <translation>Tábla választása</translation>
    </message>
    <message numerus="yes">
        <source>%n cards</source>
        <translation>
            <numerusform>%n kártya</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Board of %n cards</source>
        <translation>
            <numerusform>%n kártyás tábla</numerusform>
        </translation>
    </message>
    <message>
        <source>Board size</source>
        <translation>Táblaméret</translation>
    </message>
</context>
<context>
    <name>store::RegIni</name>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Érvénytelen adattípus: „%1”</translation>
    </message>
    <message>
        <source>Failed to create key %1</source>
        <translation>Nem sikerült létrehozni a(z) %1 kulcsot</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Nem sikerült menteni az adatot: „%1”</translation>
    </message>
    <message>
        <source>Part of the settings file could not be read or kept as it was, so the file as it was is kept in %1. Pairlings has written a new settings file and goes on with it.</source>
        <translation>A beállításfájl egy részét nem sikerült beolvasni vagy változatlanul megőrizni, ezért a fájl eredeti állapotában itt maradt meg: %1. A Pairlings új beállításfájlt írt, és azzal folytatja.</translation>
    </message>
</context>
<context>
    <name>ui::DesktopActions</name>
    <message>
        <source>The home page could not be opened on this computer.
A grown-up can visit it at %1</source>
        <translation>A honlapot nem sikerült megnyitni ezen a számítógépen.
Egy felnőtt böngészőben megnyithatja a %1 címen.</translation>
    </message>
</context>
<context>
    <name>ui::QuitQuestion</name>
    <message>
        <source>Are you sure you want
to quit the game?</source>
        <translation>Biztosan ki szeretnél
lépni a játékból?</translation>
    </message>
</context>
<context>
    <name>ui::SoundEffects</name>
    <message>
        <source>the audio output could not be opened</source>
        <translation>a hangkimenetet nem sikerült megnyitni</translation>
    </message>
    <message>
        <source>the audio output could not be written to</source>
        <translation>a hangkimenetre nem sikerült írni</translation>
    </message>
    <message>
        <source>the audio output ran out of data</source>
        <translation>a hangkimenetnek elfogytak az adatai</translation>
    </message>
    <message>
        <source>the audio output failed</source>
        <translation>a hangkimenet meghibásodott</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>ismeretlen hiba</translation>
    </message>
    <message>
        <source>Cannot play the sound (error %1: %2)</source>
        <translation>A hangot nem lehet lejátszani (hibakód: %1 – %2)</translation>
    </message>
</context>
<context>
    <name>ui::TForm1</name>
    <message>
        <source>Sound on/off</source>
        <translation>Hang be/ki</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Névjegy...</translation>
    </message>
    <message>
        <source>Visit homepage</source>
        <translation>A honlap megnyitása</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Szünet</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Új játék</translation>
    </message>
    <message>
        <source>High scores</source>
        <translation>Legjobb eredmények</translation>
    </message>
    <message>
        <source>Voice on/off</source>
        <translation>Beszéd be/ki</translation>
    </message>
</context>
<context>
    <name>ui::TForm2</name>
    <message>
        <source>The game is PAUSED.
Click &quot;RESUME&quot; to continue playing!</source>
        <translation>A játék most SZÜNETEL.
Kattints a „TOVÁBB” gombra!</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Tovább</translation>
    </message>
</context>
<context>
    <name>ui::TForm3</name>
    <message>
        <source>High Scores</source>
        <translation>Legjobb eredmények</translation>
    </message>
    <message>
        <source>Continue playing</source>
        <translation>Játssz tovább</translation>
    </message>
</context>
<context>
    <name>ui::TForm4</name>
    <message>
        <source>NEW HIGH SCORE:          
Please enter your name!</source>
        <translation>ÚJ REKORD:  
Kérlek, írd be a neved!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>Névtelen</translation>
    </message>
</context>
<context>
    <name>ui::TForm5</name>
    <message>
        <source>You have found the legendary unicorn!
Your bonus score is:</source>
        <translation>Megtaláltad a legendás egyszarvút!
A bónuszpontjaid:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ui::TForm6</name>
    <message>
        <source>YOU WON!
Your total score is:</source>
        <translation>NYERTÉL!
Összesen ennyi pontod lett:</translation>
    </message>
    <message>
        <source>Play again</source>
        <translation>Újra</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Kilépés</translation>
    </message>
</context>
<context>
    <name>ui::TForm7</name>
    <message>
        <source>Pairlings is a memory card game for children aged four and up, with a friendly animal on every card. Click the cards to turn them over, two at a time, and find the pairs that match. The main goal is to find the legendary unicorn as fast as you can: the sooner it turns up, the more bonus points it brings. The high-score table lets young players rate themselves and try to beat their best. Every animal&apos;s name begins with a different letter, so the game also helps children learn the alphabet while they play. With its child-friendly interface and graphics it suits pre-school children and first-year pupils alike. Have fun!</source>
        <translation>A Pairlings párkereső memóriajáték négyéves kortól, minden kártyán egy barátságos állattal. Kattints a kártyákra, hogy megfordítsd őket, egyszerre kettőt, és keresd meg az összeillő párokat. A legfontosabb cél, hogy minél gyorsabban megtaláld a legendás egyszarvút: minél hamarabb előkerül, annál több bónuszpontot hoz. A legjobb eredmények táblázatában a kis játékosok megnézhetik, milyen ügyesek, és megpróbálhatják megdönteni a saját rekordjukat. Minden állat neve más betűvel kezdődik, így játék közben a gyerekek az ábécét is tanulják. Gyerekeknek szóló képeivel és gombjaival óvodásoknak és elsősöknek egyaránt való. Jó szórakozást!</translation>
    </message>
    <message>
        <source>Little Ashford, England</source>
        <translation>Little Ashford, Anglia</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Névjegy...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ui::TForm8</name>
    <message>
        <source>Start a new game
on a board of:</source>
        <translation>Új játék
ennyi kártyával:</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Folytatás</translation>
    </message>
</context>
<context>
    <name>ui::TForm9</name>
    <message>
        <source>Are you sure want to start
a new game?</source>
        <translation>Biztosan új játékot
szeretnél kezdeni?</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Tovább</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Új játék</translation>
    </message>
</context>
</TS>
