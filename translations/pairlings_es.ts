<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Spoken</name>
    <message>
        <source>Card %1 of row %2, face down</source>
        <translation>Carta %1 de la fila %2, boca abajo</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>A card turned up: the animal&apos;s name, then the letter it begins with, as painted on it.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Game paused</source>
        <translation>Juego en pausa</translation>
    </message>
    <message>
        <source>High scores</source>
        <translation>Mejores puntuaciones</translation>
    </message>
    <message>
        <source>New high score</source>
        <translation>Nuevo récord</translation>
    </message>
    <message>
        <source>Unicorn bonus</source>
        <translation>Premio del unicornio</translation>
    </message>
    <message>
        <source>You won</source>
        <translation>¡Has ganado!</translation>
    </message>
    <message>
        <source>About Pairlings</source>
        <translation>Acerca de Pairlings</translation>
    </message>
    <message>
        <source>Start a new game?</source>
        <translation>¿Empezar una partida nueva?</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Tu nombre</translation>
    </message>
    <message>
        <source>Unicorn bonus %1</source>
        <translation>Premio del unicornio %1</translation>
    </message>
    <message>
        <source>Total score %1</source>
        <translation>Puntuación total %1</translation>
    </message>
    <message>
        <source>A pair! %1.</source>
        <extracomment>The verdict on the second card turned, then that card&apos;s animal.</extracomment>
        <translation>¡Una pareja! %1.</translation>
    </message>
    <message>
        <source>Not a pair. %1.</source>
        <extracomment>The verdict on the second card turned, then that card&apos;s animal.</extracomment>
        <translation>No es una pareja. %1.</translation>
    </message>
    <message>
        <source>Face down again.</source>
        <extracomment>The two cards of a miss turn back face down.</extracomment>
        <translation>Otra vez boca abajo.</translation>
    </message>
    <message numerus="yes">
        <source>The unicorn brings %n bonus points!</source>
        <translation>
            <numerusform>¡El unicornio trae %n punto extra!</numerusform>
            <numerusform>¡El unicornio trae %n puntos extra!</numerusform>
        </translation>
    </message>
    <message>
        <source>All pairs found!</source>
        <translation>¡Has encontrado todas las parejas!</translation>
    </message>
    <message>
        <source>Please wait.</source>
        <extracomment>A key pressed while a pair is being judged and no card can turn.</extracomment>
        <translation>Espera un momento.</translation>
    </message>
    <message>
        <source>Already open.</source>
        <extracomment>A key pressed on the card that is already turned up.</extracomment>
        <translation>Ya está boca arriba.</translation>
    </message>
    <message>
        <source>New cards dealt.</source>
        <translation>Cartas nuevas repartidas.</translation>
    </message>
    <message>
        <source>Quit the game?</source>
        <translation>¿Salir del juego?</translation>
    </message>
    <message>
        <source>About the game</source>
        <translation>Acerca del juego</translation>
    </message>
    <message numerus="yes">
        <source>%1. %2, %n points</source>
        <translation>
            <numerusform>%1. %2, %n punto</numerusform>
            <numerusform>%1. %2, %n puntos</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a board</source>
        <translation>Elegir un tablero</translation>
    </message>
    <message numerus="yes">
        <source>%n cards</source>
        <translation>
            <numerusform>%n carta</numerusform>
            <numerusform>%n cartas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Board of %n cards</source>
        <translation>
            <numerusform>Tablero de %n carta</numerusform>
            <numerusform>Tablero de %n cartas</numerusform>
        </translation>
    </message>
    <message>
        <source>Board size</source>
        <translation>Tamaño del tablero</translation>
    </message>
</context>
<context>
    <name>store::RegIni</name>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Tipo de dato no válido para «%1»</translation>
    </message>
    <message>
        <source>Failed to create key %1</source>
        <translation>No se pudo crear la clave %1</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>No se pudo guardar el dato «%1»</translation>
    </message>
    <message>
        <source>Part of the settings file could not be read or kept as it was, so the file as it was is kept in %1. Pairlings has written a new settings file and goes on with it.</source>
        <translation>Una parte del archivo de ajustes no se pudo leer o conservar tal como estaba, así que el archivo tal como estaba se guarda en %1. Pairlings ha escrito un archivo de ajustes nuevo y sigue con él.</translation>
    </message>
</context>
<context>
    <name>ui::DesktopActions</name>
    <message>
        <source>The home page could not be opened on this computer.
A grown-up can visit it at %1</source>
        <translation>No se ha podido abrir la página web en este ordenador.
Un adulto puede visitarla en %1</translation>
    </message>
</context>
<context>
    <name>ui::QuitQuestion</name>
    <message>
        <source>Are you sure you want
to quit the game?</source>
        <translation>¿Seguro que quieres
salir del juego?</translation>
    </message>
</context>
<context>
    <name>ui::SoundEffects</name>
    <message>
        <source>the audio output could not be opened</source>
        <translation>no se pudo abrir la salida de sonido</translation>
    </message>
    <message>
        <source>the audio output could not be written to</source>
        <translation>no se pudo escribir en la salida de sonido</translation>
    </message>
    <message>
        <source>the audio output ran out of data</source>
        <translation>la salida de sonido se quedó sin datos</translation>
    </message>
    <message>
        <source>the audio output failed</source>
        <translation>la salida de sonido ha fallado</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>error desconocido</translation>
    </message>
    <message>
        <source>Cannot play the sound (error %1: %2)</source>
        <translation>No se puede reproducir el sonido (error %1: %2)</translation>
    </message>
</context>
<context>
    <name>ui::TForm1</name>
    <message>
        <source>Sound on/off</source>
        <translation>Activar/quitar el sonido</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Acerca del juego...</translation>
    </message>
    <message>
        <source>Visit homepage</source>
        <translation>Visitar la página web</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Partida nueva</translation>
    </message>
    <message>
        <source>High scores</source>
        <translation>Mejores puntuaciones</translation>
    </message>
    <message>
        <source>Voice on/off</source>
        <translation>Voz sí/no</translation>
    </message>
</context>
<context>
    <name>ui::TForm2</name>
    <message>
        <source>The game is PAUSED.
Click &quot;RESUME&quot; to continue playing!</source>
        <translation>El juego está en PAUSA.
¡Pulsa «SEGUIR» para seguir jugando!</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Seguir</translation>
    </message>
</context>
<context>
    <name>ui::TForm3</name>
    <message>
        <source>High Scores</source>
        <translation>Mejores puntuaciones</translation>
    </message>
    <message>
        <source>Continue playing</source>
        <translation>Seguir jugando</translation>
    </message>
</context>
<context>
    <name>ui::TForm4</name>
    <message>
        <source>NEW HIGH SCORE:          
Please enter your name!</source>
        <translation>¡NUEVO RÉCORD!          
¡Escribe tu nombre, por favor!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>Anónimo</translation>
    </message>
</context>
<context>
    <name>ui::TForm5</name>
    <message>
        <source>You have found the legendary unicorn!
Your bonus score is:</source>
        <translation>¡Has encontrado el unicornio mágico!
Tus puntos extra son:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>ui::TForm6</name>
    <message>
        <source>YOU WON!
Your total score is:</source>
        <translation>¡HAS GANADO!
Tu puntuación total es:</translation>
    </message>
    <message>
        <source>Play again</source>
        <translation>Jugar otra vez</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>ui::TForm7</name>
    <message>
        <source>Pairlings is a memory card game for children aged four and up, with a friendly animal on every card. Click the cards to turn them over, two at a time, and find the pairs that match. The main goal is to find the legendary unicorn as fast as you can: the sooner it turns up, the more bonus points it brings. The high-score table lets young players rate themselves and try to beat their best. Every animal&apos;s name begins with a different letter, so the game also helps children learn the alphabet while they play. With its child-friendly interface and graphics it suits pre-school children and first-year pupils alike. Have fun!</source>
        <translation>Pairlings es un juego de memoria para niños y niñas a partir de cuatro años, con un animal simpático en cada carta. Pulsa en las cartas para darles la vuelta, de dos en dos, y encuentra las parejas que son iguales. Lo más importante es encontrar el unicornio mágico lo antes posible: cuanto antes aparezca, más puntos extra te da. En la tabla de mejores puntuaciones los más pequeños ven lo bien que juegan y pueden intentar superarse. El nombre de cada animal empieza por una letra distinta, así que jugando también se aprende el abecedario. Con sus dibujos y botones pensados para niños, es ideal para Educación Infantil y para el primer curso de Primaria. ¡Que te diviertas!</translation>
    </message>
    <message>
        <source>Little Ashford, England</source>
        <translation>Little Ashford, Inglaterra</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Acerca del juego...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>ui::TForm8</name>
    <message>
        <source>Start a new game
on a board of:</source>
        <translation>Empezar una partida
con un tablero de:</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Seguir</translation>
    </message>
</context>
<context>
    <name>ui::TForm9</name>
    <message>
        <source>Are you sure want to start
a new game?</source>
        <translation>¿Seguro que quieres empezar
una partida nueva?</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Seguir</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Partida nueva</translation>
    </message>
</context>
</TS>
