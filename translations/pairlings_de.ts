<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Spoken</name>
    <message>
        <source>Card %1 of row %2, face down</source>
        <translation>Karte %1 in Reihe %2, verdeckt</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>A card turned up: the animal&apos;s name, then the letter it begins with, as painted on it.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Game paused</source>
        <translation>Spiel angehalten</translation>
    </message>
    <message>
        <source>High scores</source>
        <translation>Bestenliste</translation>
    </message>
    <message>
        <source>New high score</source>
        <translation>Neuer Rekord</translation>
    </message>
    <message>
        <source>Unicorn bonus</source>
        <translation>Einhorn-Bonus</translation>
    </message>
    <message>
        <source>You won</source>
        <translation>Gewonnen</translation>
    </message>
    <message>
        <source>About Pairlings</source>
        <translation>Über Pairlings</translation>
    </message>
    <message>
        <source>Start a new game?</source>
        <translation>Ein neues Spiel anfangen?</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Dein Name</translation>
    </message>
    <message>
        <source>Unicorn bonus %1</source>
        <translation>Einhornbonus %1</translation>
    </message>
    <message>
        <source>Total score %1</source>
        <translation>Gesamtpunkte %1</translation>
    </message>
    <message>
        <source>A pair! %1.</source>
        <extracomment>The verdict on the second card turned, then that card&apos;s animal.</extracomment>
        <translation>Ein Paar! %1.</translation>
    </message>
    <message>
        <source>Not a pair. %1.</source>
        <extracomment>The verdict on the second card turned, then that card&apos;s animal.</extracomment>
        <translation>Kein Paar. %1.</translation>
    </message>
    <message>
        <source>Face down again.</source>
        <extracomment>The two cards of a miss turn back face down.</extracomment>
        <translation>Wieder verdeckt.</translation>
    </message>
    <message numerus="yes">
        <source>The unicorn brings %n bonus points!</source>
        <translation>
            <numerusform>Das Einhorn bringt %n Bonuspunkt!</numerusform>
            <numerusform>Das Einhorn bringt %n Bonuspunkte!</numerusform>
        </translation>
    </message>
    <message>
        <source>All pairs found!</source>
        <translation>Alle Paare gefunden!</translation>
    </message>
    <message>
        <source>Please wait.</source>
        <extracomment>A key pressed while a pair is being judged and no card can turn.</extracomment>
        <translation>Einen Moment noch.</translation>
    </message>
    <message>
        <source>Already open.</source>
        <extracomment>A key pressed on the card that is already turned up.</extracomment>
        <translation>Die ist schon offen.</translation>
    </message>
    <message>
        <source>New cards dealt.</source>
        <translation>Neue Karten liegen aus.</translation>
    </message>
    <message>
        <source>Quit the game?</source>
        <translation>Spiel beenden?</translation>
    </message>
    <message>
        <source>About the game</source>
        <translation>Über das Spiel</translation>
    </message>
    <message numerus="yes">
        <source>%1. %2, %n points</source>
        <translation>
            <numerusform>%1. %2, %n Punkt</numerusform>
            <numerusform>%1. %2, %n Punkte</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a board</source>
        <translation>Brett wählen</translation>
    </message>
    <message numerus="yes">
        <source>%n cards</source>
        <translation>
            <numerusform>%n Karte</numerusform>
            <numerusform>%n Karten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Board of %n cards</source>
        <translation>
            <numerusform>Brett mit %n Karte</numerusform>
            <numerusform>Brett mit %n Karten</numerusform>
        </translation>
    </message>
    <message>
        <source>Board size</source>
        <translation>Brettgröße</translation>
    </message>
</context>
<context>
    <name>store::RegIni</name>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Ungültiger Datentyp für „%1“</translation>
    </message>
    <message>
        <source>Failed to create key %1</source>
        <translation>Der Schlüssel %1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Die Daten für „%1“ konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Part of the settings file could not be read or kept as it was, so the file as it was is kept in %1. Pairlings has written a new settings file and goes on with it.</source>
        <translation>Ein Teil der Einstellungsdatei konnte nicht gelesen oder nicht unverändert bewahrt werden. Deshalb liegt die Datei, so wie sie war, jetzt in %1. Pairlings hat eine neue Einstellungsdatei angelegt und spielt damit weiter.</translation>
    </message>
</context>
<context>
    <name>ui::DesktopActions</name>
    <message>
        <source>The home page could not be opened on this computer.
A grown-up can visit it at %1</source>
        <translation>Die Homepage ließ sich auf diesem Computer nicht öffnen.
Ein Erwachsener kann sie unter %1 aufrufen.</translation>
    </message>
</context>
<context>
    <name>ui::QuitQuestion</name>
    <message>
        <source>Are you sure you want
to quit the game?</source>
        <translation>Willst du das Spiel
wirklich beenden?</translation>
    </message>
</context>
<context>
    <name>ui::SoundEffects</name>
    <message>
        <source>the audio output could not be opened</source>
        <translation>die Tonausgabe ließ sich nicht öffnen</translation>
    </message>
    <message>
        <source>the audio output could not be written to</source>
        <translation>die Tonausgabe nahm keine Daten an</translation>
    </message>
    <message>
        <source>the audio output ran out of data</source>
        <translation>der Tonausgabe gingen die Daten aus</translation>
    </message>
    <message>
        <source>the audio output failed</source>
        <translation>die Tonausgabe ist ausgefallen</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>Cannot play the sound (error %1: %2)</source>
        <translation>Der Ton kann nicht abgespielt werden (Fehler %1: %2)</translation>
    </message>
</context>
<context>
    <name>ui::TForm1</name>
    <message>
        <source>Sound on/off</source>
        <translation>Ton an/aus</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über das Spiel...</translation>
    </message>
    <message>
        <source>Visit homepage</source>
        <translation>Zur Homepage</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Neues Spiel</translation>
    </message>
    <message>
        <source>High scores</source>
        <translation>Bestenliste</translation>
    </message>
    <message>
        <source>Voice on/off</source>
        <translation>Stimme an/aus</translation>
    </message>
</context>
<context>
    <name>ui::TForm2</name>
    <message>
        <source>The game is PAUSED.
Click &quot;RESUME&quot; to continue playing!</source>
        <translation>Das Spiel macht gerade PAUSE.
Klick auf „WEITER“ und spiel weiter!</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>ui::TForm3</name>
    <message>
        <source>High Scores</source>
        <translation>Bestenliste</translation>
    </message>
    <message>
        <source>Continue playing</source>
        <translation>Weiterspielen</translation>
    </message>
</context>
<context>
    <name>ui::TForm4</name>
    <message>
        <source>NEW HIGH SCORE:          
Please enter your name!</source>
        <translation>NEUER REKORD:       
Bitte schreib deinen Namen!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>Anonym</translation>
    </message>
</context>
<context>
    <name>ui::TForm5</name>
    <message>
        <source>You have found the legendary unicorn!
Your bonus score is:</source>
        <translation>Du hast das Zauber-Einhorn gefunden!
Deine Bonuspunkte:</translation>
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
        <translation>GEWONNEN!
Deine Gesamtpunkte:</translation>
    </message>
    <message>
        <source>Play again</source>
        <translation>Noch mal spielen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Aufhören</translation>
    </message>
</context>
<context>
    <name>ui::TForm7</name>
    <message>
        <source>Pairlings is a memory card game for children aged four and up, with a friendly animal on every card. Click the cards to turn them over, two at a time, and find the pairs that match. The main goal is to find the legendary unicorn as fast as you can: the sooner it turns up, the more bonus points it brings. The high-score table lets young players rate themselves and try to beat their best. Every animal&apos;s name begins with a different letter, so the game also helps children learn the alphabet while they play. With its child-friendly interface and graphics it suits pre-school children and first-year pupils alike. Have fun!</source>
        <translation>Pairlings ist ein Memory-Spiel für Kinder ab vier Jahren, mit einem freundlichen Tier auf jeder Karte. Klick nacheinander zwei Karten an, dann drehen sie sich um. Finde die Paare, die zusammengehören. Das große Ziel ist, so schnell wie möglich das Zauber-Einhorn zu finden: Je früher es auftaucht, desto mehr Bonuspunkte bringt es. In der Bestenliste sehen kleine Spieler, wie gut sie sind, und können versuchen, sich selbst zu übertreffen. Der Name jedes Tieres fängt mit einem anderen Buchstaben an, so lernen Kinder beim Spielen ganz nebenbei das Alphabet. Mit seinen kindgerechten Bildern und Knöpfen eignet es sich für Kindergartenkinder genauso wie für Erstklässler. Viel Spaß!</translation>
    </message>
    <message>
        <source>Little Ashford, England</source>
        <translation>Little Ashford, England</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über das Spiel...</translation>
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
        <translation>Ein neues Spiel
auf einem Brett mit:</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>ui::TForm9</name>
    <message>
        <source>Are you sure want to start
a new game?</source>
        <translation>Willst du wirklich ein
neues Spiel anfangen?</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Neues Spiel</translation>
    </message>
</context>
</TS>
