<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>Spoken</name>
    <message>
        <source>Card %1 of row %2, face down</source>
        <translation>Carta %1 della fila %2, coperta</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>A card turned up: the animal&apos;s name, then the letter it begins with, as painted on it.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Riduci a icona</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Game paused</source>
        <translation>Gioco in pausa</translation>
    </message>
    <message>
        <source>High scores</source>
        <translation>Classifica</translation>
    </message>
    <message>
        <source>New high score</source>
        <translation>Nuovo record</translation>
    </message>
    <message>
        <source>Unicorn bonus</source>
        <translation>Bonus dell&apos;unicorno</translation>
    </message>
    <message>
        <source>You won</source>
        <translation>Hai vinto!</translation>
    </message>
    <message>
        <source>About Pairlings</source>
        <translation>Informazioni su Pairlings</translation>
    </message>
    <message>
        <source>Start a new game?</source>
        <translation>Iniziare una nuova partita?</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Il tuo nome</translation>
    </message>
    <message>
        <source>Unicorn bonus %1</source>
        <translation>Bonus dell&apos;unicorno %1</translation>
    </message>
    <message>
        <source>Total score %1</source>
        <translation>Punteggio totale %1</translation>
    </message>
    <message>
        <source>A pair! %1.</source>
        <extracomment>The verdict on the second card turned, then that card&apos;s animal.</extracomment>
        <translation>Una coppia! %1.</translation>
    </message>
    <message>
        <source>Not a pair. %1.</source>
        <extracomment>The verdict on the second card turned, then that card&apos;s animal.</extracomment>
        <translation>Non è una coppia. %1.</translation>
    </message>
    <message>
        <source>Face down again.</source>
        <extracomment>The two cards of a miss turn back face down.</extracomment>
        <translation>Di nuovo coperte.</translation>
    </message>
    <message numerus="yes">
        <source>The unicorn brings %n bonus points!</source>
        <translation>
            <numerusform>L&apos;unicorno porta %n punto bonus!</numerusform>
            <numerusform>L&apos;unicorno porta %n punti bonus!</numerusform>
        </translation>
    </message>
    <message>
        <source>All pairs found!</source>
        <translation>Hai trovato tutte le coppie!</translation>
    </message>
    <message>
        <source>Please wait.</source>
        <extracomment>A key pressed while a pair is being judged and no card can turn.</extracomment>
        <translation>Aspetta un momento.</translation>
    </message>
    <message>
        <source>Already open.</source>
        <extracomment>A key pressed on the card that is already turned up.</extracomment>
        <translation>È già scoperta.</translation>
    </message>
    <message>
        <source>New cards dealt.</source>
        <translation>Nuove carte distribuite.</translation>
    </message>
    <message>
        <source>Quit the game?</source>
        <translation>Uscire dal gioco?</translation>
    </message>
    <message>
        <source>About the game</source>
        <translation>Informazioni sul gioco</translation>
    </message>
    <message numerus="yes">
        <source>%1. %2, %n points</source>
        <translation>
            <numerusform>%1. %2, %n punto</numerusform>
            <numerusform>%1. %2, %n punti</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a board</source>
        <translation>Scegli un tabellone</translation>
    </message>
    <message numerus="yes">
        <source>%n cards</source>
        <translation>
            <numerusform>%n carta</numerusform>
            <numerusform>%n carte</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Board of %n cards</source>
        <translation>
            <numerusform>Tabellone da %n carta</numerusform>
            <numerusform>Tabellone da %n carte</numerusform>
        </translation>
    </message>
    <message>
        <source>Board size</source>
        <translation>Dimensione del tabellone</translation>
    </message>
</context>
<context>
    <name>store::RegIni</name>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Tipo di dato non valido per «%1»</translation>
    </message>
    <message>
        <source>Failed to create key %1</source>
        <translation>Impossibile creare la chiave %1</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Impossibile salvare il dato «%1»</translation>
    </message>
    <message>
        <source>Part of the settings file could not be read or kept as it was, so the file as it was is kept in %1. Pairlings has written a new settings file and goes on with it.</source>
        <translation>Una parte del file delle impostazioni non si è potuta leggere o conservare così com&apos;era, perciò il file com&apos;era è conservato in %1. Pairlings ha scritto un nuovo file delle impostazioni e continua con quello.</translation>
    </message>
</context>
<context>
    <name>ui::DesktopActions</name>
    <message>
        <source>The home page could not be opened on this computer.
A grown-up can visit it at %1</source>
        <translation>Non è stato possibile aprire il sito su questo computer.
Un adulto può visitarlo all&apos;indirizzo %1</translation>
    </message>
</context>
<context>
    <name>ui::QuitQuestion</name>
    <message>
        <source>Are you sure you want
to quit the game?</source>
        <translation>Vuoi davvero
uscire dal gioco?</translation>
    </message>
</context>
<context>
    <name>ui::SoundEffects</name>
    <message>
        <source>the audio output could not be opened</source>
        <translation>non è stato possibile aprire l&apos;uscita audio</translation>
    </message>
    <message>
        <source>the audio output could not be written to</source>
        <translation>non è stato possibile scrivere sull&apos;uscita audio</translation>
    </message>
    <message>
        <source>the audio output ran out of data</source>
        <translation>l&apos;uscita audio è rimasta senza dati</translation>
    </message>
    <message>
        <source>the audio output failed</source>
        <translation>l&apos;uscita audio non funziona</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>errore sconosciuto</translation>
    </message>
    <message>
        <source>Cannot play the sound (error %1: %2)</source>
        <translation>Impossibile riprodurre il suono (errore %1: %2)</translation>
    </message>
</context>
<context>
    <name>ui::TForm1</name>
    <message>
        <source>Sound on/off</source>
        <translation>Suono sì/no</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Informazioni...</translation>
    </message>
    <message>
        <source>Visit homepage</source>
        <translation>Visita il sito</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Nuova partita</translation>
    </message>
    <message>
        <source>High scores</source>
        <translation>Classifica</translation>
    </message>
    <message>
        <source>Voice on/off</source>
        <translation>Voce sì/no</translation>
    </message>
</context>
<context>
    <name>ui::TForm2</name>
    <message>
        <source>The game is PAUSED.
Click &quot;RESUME&quot; to continue playing!</source>
        <translation>Il gioco è in PAUSA. Clicca su
«CONTINUA» per continuare a giocare!</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Continua</translation>
    </message>
</context>
<context>
    <name>ui::TForm3</name>
    <message>
        <source>High Scores</source>
        <translation>Classifica</translation>
    </message>
    <message>
        <source>Continue playing</source>
        <translation>Torna al gioco</translation>
    </message>
</context>
<context>
    <name>ui::TForm4</name>
    <message>
        <source>NEW HIGH SCORE:          
Please enter your name!</source>
        <translation>NUOVO RECORD:          
Scrivi il tuo nome, per favore!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>Anonimo</translation>
    </message>
</context>
<context>
    <name>ui::TForm5</name>
    <message>
        <source>You have found the legendary unicorn!
Your bonus score is:</source>
        <translation>Hai trovato l&apos;unicorno magico!
I tuoi punti bonus sono:</translation>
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
        <translation>HAI VINTO!
Il tuo punteggio totale è:</translation>
    </message>
    <message>
        <source>Play again</source>
        <translation>Gioca ancora</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
</context>
<context>
    <name>ui::TForm7</name>
    <message>
        <source>Pairlings is a memory card game for children aged four and up, with a friendly animal on every card. Click the cards to turn them over, two at a time, and find the pairs that match. The main goal is to find the legendary unicorn as fast as you can: the sooner it turns up, the more bonus points it brings. The high-score table lets young players rate themselves and try to beat their best. Every animal&apos;s name begins with a different letter, so the game also helps children learn the alphabet while they play. With its child-friendly interface and graphics it suits pre-school children and first-year pupils alike. Have fun!</source>
        <translation>Pairlings è un gioco di memoria per bambini dai quattro anni in su, con un simpatico animale su ogni carta. Clicca sulle carte per girarle, due alla volta, e trova le coppie uguali. Lo scopo più importante è trovare l&apos;unicorno magico il più presto possibile: prima salta fuori, più punti bonus ti regala. La classifica fa vedere ai piccoli giocatori quanto sono bravi e li invita a battere il loro record. Il nome di ogni animale comincia con una lettera diversa, così giocando i bambini imparano anche l&apos;alfabeto. Con le sue immagini e i suoi pulsanti pensati per i bambini, è perfetto sia per la scuola dell&apos;infanzia sia per la prima elementare. Buon divertimento!</translation>
    </message>
    <message>
        <source>Little Ashford, England</source>
        <translation>Little Ashford, Inghilterra</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Informazioni...</translation>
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
        <translation>Nuova partita
con un tabellone da:</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Continua</translation>
    </message>
</context>
<context>
    <name>ui::TForm9</name>
    <message>
        <source>Are you sure want to start
a new game?</source>
        <translation>Vuoi davvero iniziare
una nuova partita?</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Continua</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Nuova partita</translation>
    </message>
</context>
</TS>
