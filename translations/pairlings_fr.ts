<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Spoken</name>
    <message>
        <source>Card %1 of row %2, face down</source>
        <translation>Carte %1 de la rangée %2, face cachée</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>A card turned up: the animal&apos;s name, then the letter it begins with, as painted on it.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Game paused</source>
        <translation>Partie en pause</translation>
    </message>
    <message>
        <source>High scores</source>
        <translation>Meilleurs scores</translation>
    </message>
    <message>
        <source>New high score</source>
        <translation>Nouveau record</translation>
    </message>
    <message>
        <source>Unicorn bonus</source>
        <translation>Bonus de la licorne</translation>
    </message>
    <message>
        <source>You won</source>
        <translation>Gagné&#xa0;!</translation>
    </message>
    <message>
        <source>About Pairlings</source>
        <translation>À propos de Pairlings</translation>
    </message>
    <message>
        <source>Start a new game?</source>
        <translation>Commencer une nouvelle partie&#xa0;?</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Ton prénom</translation>
    </message>
    <message>
        <source>Unicorn bonus %1</source>
        <translation>Bonus de la licorne %1</translation>
    </message>
    <message>
        <source>Total score %1</source>
        <translation>Score total %1</translation>
    </message>
    <message>
        <source>A pair! %1.</source>
        <extracomment>The verdict on the second card turned, then that card&apos;s animal.</extracomment>
        <translation>Une paire&#xa0;! %1.</translation>
    </message>
    <message>
        <source>Not a pair. %1.</source>
        <extracomment>The verdict on the second card turned, then that card&apos;s animal.</extracomment>
        <translation>Ce n&apos;est pas une paire. %1.</translation>
    </message>
    <message>
        <source>Face down again.</source>
        <extracomment>The two cards of a miss turn back face down.</extracomment>
        <translation>De nouveau face cachée.</translation>
    </message>
    <message numerus="yes">
        <source>The unicorn brings %n bonus points!</source>
        <translation>
            <numerusform>La licorne apporte %n point de bonus&#xa0;!</numerusform>
            <numerusform>La licorne apporte %n points de bonus&#xa0;!</numerusform>
        </translation>
    </message>
    <message>
        <source>All pairs found!</source>
        <translation>Tu as trouvé toutes les paires&#xa0;!</translation>
    </message>
    <message>
        <source>Please wait.</source>
        <extracomment>A key pressed while a pair is being judged and no card can turn.</extracomment>
        <translation>Attends un peu.</translation>
    </message>
    <message>
        <source>Already open.</source>
        <extracomment>A key pressed on the card that is already turned up.</extracomment>
        <translation>Elle est déjà retournée.</translation>
    </message>
    <message>
        <source>New cards dealt.</source>
        <translation>Nouvelles cartes distribuées.</translation>
    </message>
    <message>
        <source>Quit the game?</source>
        <translation>Quitter le jeu&#xa0;?</translation>
    </message>
    <message>
        <source>About the game</source>
        <translation>À propos du jeu</translation>
    </message>
    <message numerus="yes">
        <source>%1. %2, %n points</source>
        <translation>
            <numerusform>%1. %2, %n point</numerusform>
            <numerusform>%1. %2, %n points</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a board</source>
        <translation>Choisir un plateau</translation>
    </message>
    <message numerus="yes">
        <source>%n cards</source>
        <translation>
            <numerusform>%n carte</numerusform>
            <numerusform>%n cartes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Board of %n cards</source>
        <translation>
            <numerusform>Plateau de %n carte</numerusform>
            <numerusform>Plateau de %n cartes</numerusform>
        </translation>
    </message>
    <message>
        <source>Board size</source>
        <translation>Taille du plateau</translation>
    </message>
</context>
<context>
    <name>store::RegIni</name>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Type de donnée non valable pour «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Failed to create key %1</source>
        <translation>Impossible de créer la clé %1</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Impossible d&apos;enregistrer la donnée «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Part of the settings file could not be read or kept as it was, so the file as it was is kept in %1. Pairlings has written a new settings file and goes on with it.</source>
        <translation>Une partie du fichier de réglages n&apos;a pas pu être lue ou gardée telle quelle&#xa0;: le fichier tel qu&apos;il était est donc conservé dans %1. Pairlings a écrit un nouveau fichier de réglages et continue avec lui.</translation>
    </message>
</context>
<context>
    <name>ui::DesktopActions</name>
    <message>
        <source>The home page could not be opened on this computer.
A grown-up can visit it at %1</source>
        <translation>Le site n&apos;a pas pu s&apos;ouvrir sur cet ordinateur.
Un adulte peut le consulter à l&apos;adresse %1</translation>
    </message>
</context>
<context>
    <name>ui::QuitQuestion</name>
    <message>
        <source>Are you sure you want
to quit the game?</source>
        <translation>Veux-tu vraiment
quitter le jeu&#xa0;?</translation>
    </message>
</context>
<context>
    <name>ui::SoundEffects</name>
    <message>
        <source>the audio output could not be opened</source>
        <translation>la sortie audio n&apos;a pas pu être ouverte</translation>
    </message>
    <message>
        <source>the audio output could not be written to</source>
        <translation>la sortie audio n&apos;accepte pas les données</translation>
    </message>
    <message>
        <source>the audio output ran out of data</source>
        <translation>la sortie audio a manqué de données</translation>
    </message>
    <message>
        <source>the audio output failed</source>
        <translation>la sortie audio est en panne</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>erreur inconnue</translation>
    </message>
    <message>
        <source>Cannot play the sound (error %1: %2)</source>
        <translation>Impossible de jouer le son (erreur %1&#xa0;: %2)</translation>
    </message>
</context>
<context>
    <name>ui::TForm1</name>
    <message>
        <source>Sound on/off</source>
        <translation>Activer/couper le son</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
    </message>
    <message>
        <source>Visit homepage</source>
        <translation>Aller sur le site</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Nouvelle partie</translation>
    </message>
    <message>
        <source>High scores</source>
        <translation>Meilleurs scores</translation>
    </message>
    <message>
        <source>Voice on/off</source>
        <translation>Voix oui/non</translation>
    </message>
</context>
<context>
    <name>ui::TForm2</name>
    <message>
        <source>The game is PAUSED.
Click &quot;RESUME&quot; to continue playing!</source>
        <translation>Le jeu est en PAUSE.
Clique sur «&#xa0;REPRENDRE&#xa0;» et joue&#xa0;!</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
</context>
<context>
    <name>ui::TForm3</name>
    <message>
        <source>High Scores</source>
        <translation>Meilleurs scores</translation>
    </message>
    <message>
        <source>Continue playing</source>
        <translation>Retour au jeu</translation>
    </message>
</context>
<context>
    <name>ui::TForm4</name>
    <message>
        <source>NEW HIGH SCORE:          
Please enter your name!</source>
        <translation>NOUVEAU RECORD&#xa0;:                
Écris ton prénom, s&apos;il te plaît&#xa0;!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>Anonyme</translation>
    </message>
</context>
<context>
    <name>ui::TForm5</name>
    <message>
        <source>You have found the legendary unicorn!
Your bonus score is:</source>
        <translation>Tu as trouvé la licorne magique&#xa0;!
Tes points de bonus&#xa0;:</translation>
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
        <translation>TU AS GAGNÉ&#xa0;!
Ton score total&#xa0;:</translation>
    </message>
    <message>
        <source>Play again</source>
        <translation>Rejouer</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>ui::TForm7</name>
    <message>
        <source>Pairlings is a memory card game for children aged four and up, with a friendly animal on every card. Click the cards to turn them over, two at a time, and find the pairs that match. The main goal is to find the legendary unicorn as fast as you can: the sooner it turns up, the more bonus points it brings. The high-score table lets young players rate themselves and try to beat their best. Every animal&apos;s name begins with a different letter, so the game also helps children learn the alphabet while they play. With its child-friendly interface and graphics it suits pre-school children and first-year pupils alike. Have fun!</source>
        <translation>Pairlings est un jeu de mémoire pour les enfants à partir de quatre ans, avec un gentil animal sur chaque carte. Clique sur les cartes pour les retourner, deux à la fois, et trouve les paires qui vont ensemble. Le grand but, c&apos;est de trouver la licorne magique le plus vite possible&#xa0;: plus elle arrive tôt, plus elle rapporte de points de bonus. Le tableau des meilleurs scores permet aux petits joueurs de voir où ils en sont et d&apos;essayer de battre leur record. Le nom de chaque animal commence par une lettre différente&#xa0;: en jouant, les enfants apprennent aussi l&apos;alphabet. Avec ses images et ses boutons faits pour les enfants, il convient aussi bien aux enfants de maternelle qu&apos;aux élèves de CP. Amuse-toi bien&#xa0;!</translation>
    </message>
    <message>
        <source>Little Ashford, England</source>
        <translation>Little Ashford, Angleterre</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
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
        <translation>Nouvelle partie
avec un plateau de :</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
</context>
<context>
    <name>ui::TForm9</name>
    <message>
        <source>Are you sure want to start
a new game?</source>
        <translation>Veux-tu vraiment commencer
une nouvelle partie&#xa0;?</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Nouvelle partie</translation>
    </message>
</context>
</TS>
