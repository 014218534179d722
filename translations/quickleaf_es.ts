<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>AboutBox</name>
    <message>
        <source>About...</source>
        <translation>Acerca de...</translation>
    </message>
    <message>
        <source>Quickleaf</source>
        <translation>Quickleaf</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Versión:</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>Desarrollador</translation>
    </message>
    <message>
        <source>Quickleaf team</source>
        <translation>Equipo de Quickleaf</translation>
    </message>
    <message>
        <source>Senior tester</source>
        <translation>Probador sénior</translation>
    </message>
    <message>
        <source>First readers</source>
        <translation>Primeros lectores</translation>
    </message>
    <message>
        <source>Email Author</source>
        <translation>Escribir al autor</translation>
    </message>
    <message>
        <source>Visit Web Site</source>
        <translation>Visitar sitio web</translation>
    </message>
</context>
<context>
    <name>AppearanceWindow</name>
    <message>
        <source>Appearance</source>
        <translation>Apariencia</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Página</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation>Sepia</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>Face</source>
        <translation>Tipo de letra</translation>
    </message>
    <message>
        <source>Sans serif</source>
        <translation>Sin serifa</translation>
    </message>
    <message>
        <source>Serif</source>
        <translation>Con serifa</translation>
    </message>
    <message>
        <source>Span</source>
        <translation>Amplitud</translation>
    </message>
    <message>
        <source>%1 positions</source>
        <translation>%1 caracteres</translation>
    </message>
    <message>
        <source>The reading window&apos;s own look is Light, Sans serif and 24 positions.</source>
        <translation>El aspecto propio de la ventana de lectura es Claro, Sin serifa y 24 caracteres.</translation>
    </message>
</context>
<context>
    <name>BookFile</name>
    <message>
        <source>a line in it is longer than %1 bytes, which no book has</source>
        <translation>una de sus líneas ocupa más de %1 bytes, algo que no tiene ningún libro</translation>
    </message>
</context>
<context>
    <name>BookIdentity</name>
    <message>
        <source>No such file or directory</source>
        <translation>No existe el archivo o el directorio</translation>
    </message>
</context>
<context>
    <name>BookStructure</name>
    <message>
        <source>%1 % of the book</source>
        <translation>%1 % del libro</translation>
    </message>
    <message>
        <source>Chapter %1 of %2: %3 · %4</source>
        <translation>Capítulo %1 de %2: %3 · %4</translation>
    </message>
</context>
<context>
    <name>ChapterModel</name>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Capítulo</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Leído</translation>
    </message>
</context>
<context>
    <name>ChaptersWindow</name>
    <message>
        <source>Chapters</source>
        <translation>Capítulos</translation>
    </message>
    <message>
        <source>This book has no chapters.</source>
        <translation>Este libro no tiene capítulos.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>A book to open: a text file, an EPUB book, an HTML page or a PDF.</source>
        <translation>Un libro que abrir: un archivo de texto, un libro EPUB, una página HTML o un PDF.</translation>
    </message>
    <message>
        <source>Try &apos;quickleaf --help&apos; for more information.</source>
        <translation>Pruebe &apos;quickleaf --help&apos; para obtener más información.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argumento inesperado &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Practise speed reading. Without options, opens the reading window, and the book BOOK in it when one is named.</source>
        <translation>Practique la lectura rápida. Sin opciones, abre la ventana de lectura y, si se indica uno, el libro BOOK en ella.</translation>
    </message>
    <message>
        <source>Lay the book &lt;source&gt; (a text file, an EPUB book, an HTML page or a PDF) out into rows of two cells and write them, one line per row: column 0, a tab, column 1.</source>
        <translation>Distribuye el libro &lt;fuente&gt; (un archivo de texto, un libro EPUB, una página HTML o un PDF) en filas de dos celdas y las escribe, una línea por fila: columna 0, un tabulador, columna 1.</translation>
    </message>
    <message>
        <source>source</source>
        <translation>fuente</translation>
    </message>
    <message>
        <source>With --prepare, write the rows to &lt;file&gt; instead of standard output.</source>
        <translation>Con --prepare, escribe las filas en &lt;archivo&gt; en lugar de en la salida estándar.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>archivo</translation>
    </message>
    <message>
        <source>With --prepare, leave out Project Gutenberg&apos;s header and footer: lay out only what lies between its &quot;*** START OF THE PROJECT GUTENBERG EBOOK&quot; and &quot;*** END OF THE PROJECT GUTENBERG EBOOK&quot; lines. The book is then read whole into memory.</source>
        <translation>Con --prepare, omite el encabezado y el pie de Project Gutenberg: distribuye solo lo que hay entre sus líneas &quot;*** START OF THE PROJECT GUTENBERG EBOOK&quot; y &quot;*** END OF THE PROJECT GUTENBERG EBOOK&quot;. En ese caso, el libro se lee entero en memoria.</translation>
    </message>
    <message>
        <source>--output needs --prepare.</source>
        <translation>--output requiere --prepare.</translation>
    </message>
    <message>
        <source>--skip-gutenberg needs --prepare.</source>
        <translation>--skip-gutenberg requiere --prepare.</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Quickleaf could not open %1: no web browser or mail program is set up for it.</source>
        <translation>Quickleaf no pudo abrir %1: no hay ningún navegador web ni programa de correo configurado para ello.</translation>
    </message>
</context>
<context>
    <name>EbookText</name>
    <message>
        <source>it is not a valid EPUB book: %1</source>
        <translation>no es un libro EPUB válido: %1</translation>
    </message>
    <message>
        <source>%1 is protected and cannot be read</source>
        <translation>%1 está protegido y no se puede leer</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>falta %1</translation>
    </message>
    <message>
        <source>%1 is damaged</source>
        <translation>%1 está dañado</translation>
    </message>
    <message>
        <source>it unpacks to more than %1</source>
        <translation>descomprimido ocupa más de %1</translation>
    </message>
    <message>
        <source>%1 is nested more than %2 elements deep</source>
        <translation>%1 tiene más de %2 niveles de elementos anidados</translation>
    </message>
    <message>
        <source>it is not a ZIP archive, or a damaged one</source>
        <translation>no es un archivo ZIP, o está dañado</translation>
    </message>
    <message>
        <source>%1 is not well-formed XML</source>
        <translation>%1 no es XML bien formado</translation>
    </message>
    <message>
        <source>%1 names no package file</source>
        <translation>%1 no indica ningún archivo de paquete</translation>
    </message>
    <message>
        <source>its reading order holds no text</source>
        <translation>su orden de lectura no contiene texto</translation>
    </message>
    <message>
        <source>its package file %1 is missing</source>
        <translation>falta su archivo de paquete %1</translation>
    </message>
    <message>
        <source>its reading order is empty</source>
        <translation>su orden de lectura está vacío</translation>
    </message>
    <message>
        <source>its reading order names %1, which it does not list</source>
        <translation>su orden de lectura nombra %1, que el libro no incluye en su lista</translation>
    </message>
    <message>
        <source>%1, in its reading order, is missing</source>
        <translation>falta %1, que figura en su orden de lectura</translation>
    </message>
    <message>
        <source>it is nested more than %1 elements deep</source>
        <translation>tiene más de %1 niveles de elementos anidados</translation>
    </message>
</context>
<context>
    <name>EbookURL</name>
    <message>
        <source>Free eBooks</source>
        <translation>Libros electrónicos gratuitos</translation>
    </message>
    <message>
        <source>Go to Gutenberg Web Site</source>
        <translation>Ir al sitio web de Gutenberg</translation>
    </message>
    <message>
        <source>Read copyright info before downloading.</source>
        <translation>Lea la información de derechos de autor antes de descargar.</translation>
    </message>
</context>
<context>
    <name>FindWindow</name>
    <message>
        <source>Line</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Match</source>
        <translation>Coincidencia</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Buscar:</translation>
    </message>
    <message>
        <source>Words to find</source>
        <translation>Palabras que buscar</translation>
    </message>
    <message>
        <source>Words to find in the book</source>
        <translation>Palabras que buscar en el libro</translation>
    </message>
    <message>
        <source>Matches found</source>
        <translation>Coincidencias encontradas</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Coincidencias</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Buscando…</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Sin coincidencias</translation>
    </message>
    <message>
        <source>The first %1 of %2 matches</source>
        <translation>Las primeras %1 de %2 coincidencias</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1 coincidencia</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1 coincidencias</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Texto de ayuda</translation>
    </message>
</context>
<context>
    <name>HelpPrint</name>
    <message>
        <source>page %1</source>
        <translation>página %1</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>Quickleaf was developed to help you practice speed reading at speeds from 50 to 1500 words per minute using plain text Unicode (UTF-8) encoded files.</source>
        <translation>Quickleaf se desarrolló para ayudarle a practicar la lectura rápida a velocidades de 50 a 1500 palabras por minuto con archivos de texto sin formato codificados en Unicode (UTF-8).</translation>
    </message>
    <message>
        <source>There are several ways to load an eBook into Quickleaf.  &#xa0;You may click on the &quot;Choose New Source&quot; button and navigate to a text file,&#xa0;use the menu pick &quot;eBooks&quot; to&#xa0;find free eBooks,&#xa0;or&#xa0;load an eBook from your eBookshelf.</source>
        <translation>Hay varias formas de cargar un libro electrónico en Quickleaf.  &#xa0;Puede hacer clic en el botón &quot;Elegir nueva fuente&quot; y buscar un archivo de texto,&#xa0;usar la opción de menú &quot;Libros electrónicos&quot; para&#xa0;encontrar libros electrónicos gratuitos&#xa0;o&#xa0;cargar un libro electrónico desde su estantería de libros.</translation>
    </message>
    <message>
        <source>Save your eBook by clicking on the&#xa0;menu pick &quot;eBooks&quot; and selecting &quot;Save eBook on eBookshelf.&quot;</source>
        <translation>Guarde su libro electrónico haciendo clic en la&#xa0;opción de menú &quot;Libros electrónicos&quot; y seleccionando &quot;Guardar e-book en la estantería de libros&quot;.</translation>
    </message>
    <message>
        <source>You can pause and continue at any time.  For example, you might start an eBook and decide to finish later.  If you wish to continue reading the last text source used, click on the &quot;Use Last Source&quot; button (instead of the &quot;Choose New Source&quot; button) and the text will appear almost instantaneously.  Quickleaf remembers the line at which you stopped and displays this info when you start a new session.  Your speed setting is saved between sessions.  You can start reading at the beginning or at any line.  You can use automatic or manual scrolling.</source>
        <translation>Puede hacer una pausa y continuar en cualquier momento.  Por ejemplo, puede empezar un libro electrónico y decidir terminarlo más tarde.  Si desea seguir leyendo la última fuente de texto utilizada, haga clic en el botón &quot;Última fuente&quot; (en lugar del botón &quot;Elegir nueva fuente&quot;) y el texto aparecerá casi al instante.  Quickleaf recuerda la línea en la que se detuvo y muestra esta información cuando inicia una nueva sesión.  La velocidad elegida se guarda entre sesiones.  Puede empezar a leer desde el principio o desde cualquier línea.  Puede usar el desplazamiento automático o el manual.</translation>
    </message>
    <message>
        <source>While reading, you can click on the &quot;Pause&quot; button or press the &quot;Return/Enter&quot; key to pause.  When you are ready to continue, you can click on the &quot;Continue&quot; button or press the &quot;Return/Enter&quot; key.</source>
        <translation>Mientras lee, puede hacer clic en el botón &quot;Pausa&quot; o pulsar la tecla &quot;Retorno/Intro&quot; para hacer una pausa.  Cuando esté listo para continuar, puede hacer clic en el botón &quot;Continuar&quot; o pulsar la tecla &quot;Retorno/Intro&quot;.</translation>
    </message>
    <message>
        <source>Quickleaf Parsing:</source>
        <translation>Análisis del texto en Quickleaf:</translation>
    </message>
    <message>
        <source>A new source file has hundreds to tens of thousands of characters that must be removed (tabs, carriage returns, line feeds, and extra spaces) before the reading can begin.  This process takes only seconds and is only required the first time an eBook is read.</source>
        <translation>Un archivo fuente nuevo contiene desde cientos hasta decenas de miles de caracteres que deben eliminarse (tabulaciones, retornos de carro, saltos de línea y espacios sobrantes) antes de que pueda empezar la lectura.  Este proceso tarda solo unos segundos y solo es necesario la primera vez que se lee un libro electrónico.</translation>
    </message>
    <message>
        <source>There is a &quot;Dim&quot; slider that lets you set the darkness of background text.  After adjusting the slider, you can start at the last line read to continue reading or at the beginning.  This option is intended for you to start with the slider near the right end and then learn to speed read with the background text becoming more obvious.  The background of the flashed text is displayed if the &quot;Dim&quot; slider is set sufficiently low to let you focus on the flashed area.</source>
        <translation>Hay un control deslizante &quot;Atenuar&quot; que le permite ajustar la oscuridad del texto de fondo.  Después de ajustarlo, puede empezar en la última línea leída para seguir leyendo o bien desde el principio.  Esta opción está pensada para que empiece con el control deslizante cerca del extremo derecho y luego aprenda a leer rápido mientras el texto de fondo se hace cada vez más visible.  El fondo del texto que destella se muestra si el control &quot;Atenuar&quot; está lo bastante bajo como para permitirle concentrarse en la zona que destella.</translation>
    </message>
    <message>
        <source>There are four speed modes:  &quot;Very Slow&quot; (50 to 200 words per minute), &quot;Slow&quot; (200 to 400 words per minute, &quot;Medium&quot; (400 to 800 words per minute, and &quot;Fast&quot; (800 to 1500 words per minute).  The &quot;Speed&quot; slider lets you set the reading speed within a mode.  The estimated time to finish is displayed for the &quot;Slow&quot;, &quot;Medium&quot; and &quot;Fast&quot; modes.</source>
        <translation>Hay cuatro modos de velocidad:  &quot;Muy lento&quot; (de 50 a 200 palabras por minuto), &quot;Lento&quot; (de 200 a 400 palabras por minuto), &quot;Medio&quot; (de 400 a 800 palabras por minuto) y &quot;Veloz&quot; (de 800 a 1500 palabras por minuto).  El control deslizante &quot;Velocidad&quot; le permite ajustar la velocidad de lectura dentro de un modo.  El tiempo estimado para terminar se muestra en los modos &quot;Lento&quot;, &quot;Medio&quot; y &quot;Veloz&quot;.</translation>
    </message>
    <message>
        <source>When Quickleaf is launched the first time, a new folder named &quot;eBookshelf&quot; is placed in the Users/Documents folder.  This folder is used to store eBooks.</source>
        <translation>La primera vez que se inicia Quickleaf, se crea una nueva carpeta llamada &quot;eBookshelf&quot; en la carpeta Users/Documents.  Esta carpeta se utiliza para guardar los libros electrónicos.</translation>
    </message>
    <message>
        <source>You can drag the bottom right corner of the Quickleaf window to make it larger or smaller.</source>
        <translation>Puede arrastrar la esquina inferior derecha de la ventana de Quickleaf para agrandarla o reducirla.</translation>
    </message>
    <message>
        <source>Settings are saved between sessions.</source>
        <translation>La configuración se guarda entre sesiones.</translation>
    </message>
    <message>
        <source>Text Source File Preparation:</source>
        <translation>Preparación del archivo fuente de texto:</translation>
    </message>
    <message>
        <source>     a. Find the text (eBook or otherwise) you want to read.  Restrict your selections to plain text, us-ascii encoding (not iso-8859-1) and no compression.  This is important!</source>
        <translation>     a. Busque el texto (libro electrónico o de otro tipo) que desea leer.  Limite su selección a texto sin formato, con codificación us-ascii (no iso-8859-1) y sin compresión.  ¡Esto es importante!</translation>
    </message>
    <message>
        <source>     b. Copy only the text which is part of the book.  Do not include text before or after the book.</source>
        <translation>     b. Copie solo el texto que forma parte del libro.  No incluya el texto anterior o posterior al libro.</translation>
    </message>
    <message>
        <source>     c. Paste into a new TextEdit (or equivalent) file.</source>
        <translation>     c. Péguelo en un archivo nuevo de TextEdit (o equivalente).</translation>
    </message>
    <message>
        <source>     d. Select TextEdit menu Format &gt; Make Plain Text.</source>
        <translation>     d. Seleccione en el menú de TextEdit Formato &gt; Convertir a texto sin formato.</translation>
    </message>
    <message>
        <source>     e. Save As Unicode (UTC-8) file with &quot;.txt&quot; suffix.</source>
        <translation>     e. Guárdelo como archivo Unicode (UTF-8) con la extensión &quot;.txt&quot;.</translation>
    </message>
    <message>
        <source>     f. Use this file as the Quickleaf source file.</source>
        <translation>     f. Use este archivo como archivo fuente de Quickleaf.</translation>
    </message>
    <message>
        <source>Note:  Project Gutenberg (%1) is an excellent source of ebooks.</source>
        <translation>Nota:  Project Gutenberg (%1) es una excelente fuente de libros electrónicos.</translation>
    </message>
    <message>
        <source>Enjoy practicing your speed reading skills.</source>
        <translation>Disfrute practicando sus habilidades de lectura rápida.</translation>
    </message>
</context>
<context>
    <name>Locations</name>
    <message>
        <source>The title &quot;%1&quot; cannot be used as a file name: %2.</source>
        <translation>El título &quot;%1&quot; no se puede usar como nombre de archivo: %2.</translation>
    </message>
    <message>
        <source>something that is not a folder already has that name</source>
        <translation>ya existe algo con ese nombre que no es una carpeta</translation>
    </message>
    <message>
        <source>it holds a NUL character</source>
        <translation>contiene un carácter NUL</translation>
    </message>
    <message>
        <source>it holds a &quot;/&quot;</source>
        <translation>contiene el carácter &quot;/&quot;</translation>
    </message>
    <message>
        <source>it is too long: with &quot;.txt&quot; it takes %1 bytes, and a file name can take at most %2</source>
        <translation>es demasiado largo: con &quot;.txt&quot; ocupa %1 bytes, y un nombre de archivo puede ocupar como máximo %2</translation>
    </message>
</context>
<context>
    <name>MenuBar</name>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edición</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Print Help</source>
        <translation>Imprimir ayuda</translation>
    </message>
    <message>
        <source>&amp;Practice</source>
        <translation>&amp;Práctica</translation>
    </message>
    <message>
        <source>Pause/Continue</source>
        <translation>Pausa/Continuar</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espacio</translation>
    </message>
    <message>
        <source>Back One Cell</source>
        <translation>Retroceder una celda</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Forward One Cell</source>
        <translation>Avanzar una celda</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Back One Line</source>
        <translation>Retroceder una línea</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Arriba</translation>
    </message>
    <message>
        <source>Forward One Line</source>
        <translation>Avanzar una línea</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Abajo</translation>
    </message>
    <message>
        <source>Start at Beginning</source>
        <translation>Empezar por el principio</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Más rápido</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Más lento</translation>
    </message>
    <message>
        <source>Next Chapter</source>
        <translation>Capítulo siguiente</translation>
    </message>
    <message>
        <source>Previous Chapter</source>
        <translation>Capítulo anterior</translation>
    </message>
    <message>
        <source>Pace...</source>
        <translation>Ritmo...</translation>
    </message>
    <message>
        <source>Reading Log...</source>
        <translation>Registro de lectura...</translation>
    </message>
    <message>
        <source>Chapters...</source>
        <translation>Capítulos...</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Buscar...</translation>
    </message>
    <message>
        <source>Appearance...</source>
        <translation>Apariencia...</translation>
    </message>
    <message>
        <source>Remember Each Book&apos;s Place</source>
        <translation>Recordar la posición de cada libro</translation>
    </message>
    <message>
        <source>Skip Gutenberg Header and Footer</source>
        <translation>Omitir encabezado y pie de Gutenberg</translation>
    </message>
    <message>
        <source>Natural Rhythm</source>
        <translation>Cadencia natural</translation>
    </message>
    <message>
        <source>Recent Books</source>
        <translation>Libros recientes</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>eBooks</source>
        <translation>Libros electrónicos</translation>
    </message>
    <message>
        <source>Free eBooks</source>
        <translation>Libros electrónicos gratuitos</translation>
    </message>
    <message>
        <source>Get eBook from eBookshelf</source>
        <translation>Abrir e-book de la estantería de libros</translation>
    </message>
    <message>
        <source>Save eBook on eBookshelf</source>
        <translation>Guardar e-book en la estantería de libros</translation>
    </message>
    <message>
        <source>Check for Update</source>
        <translation>Buscar actualización</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Comprobar ahora</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Acerca de...</translation>
    </message>
    <message>
        <source>Quickleaf Help</source>
        <translation>Ayuda de Quickleaf</translation>
    </message>
    <message>
        <source>Show Help</source>
        <translation>Mostrar ayuda</translation>
    </message>
    <message>
        <source>About Quickleaf</source>
        <translation>Acerca de Quickleaf</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>No se puede leer el archivo %1:
%2.</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>No se puede escribir el archivo %1:
%2.</translation>
    </message>
    <message>
        <source>Cannot create folder %1:
%2.</source>
        <translation>No se puede crear la carpeta %1:
%2.</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>%1 is not valid UTF-8 and was read as Windows-1252.</source>
        <translation>%1 no es UTF-8 válido y se ha leído como Windows-1252.</translation>
    </message>
</context>
<context>
    <name>PaceWindow</name>
    <message>
        <source>Pace</source>
        <translation>Ritmo</translation>
    </message>
    <message>
        <source>Pace set:</source>
        <translation>Ritmo fijado:</translation>
    </message>
    <message>
        <source>Achieved over the last minute:</source>
        <translation>Logrado en el último minuto:</translation>
    </message>
    <message>
        <source>Pace set</source>
        <translation>Ritmo fijado</translation>
    </message>
    <message>
        <source>Where in the book</source>
        <translation>Posición en el libro</translation>
    </message>
    <message>
        <source>Pace achieved over the last minute</source>
        <translation>Ritmo logrado en el último minuto</translation>
    </message>
    <message>
        <source>not reading</source>
        <translation>sin lectura</translation>
    </message>
</context>
<context>
    <name>PdfBook</name>
    <message>
        <source>No such file or directory</source>
        <translation>No existe el archivo o el directorio</translation>
    </message>
    <message>
        <source>its reader, the module quickleaf-pdf, cannot be loaded: %1</source>
        <translation>no se puede cargar su lector, el módulo quickleaf-pdf: %1</translation>
    </message>
    <message>
        <source>it is not a PDF that can be read</source>
        <translation>no es un PDF que se pueda leer</translation>
    </message>
    <message>
        <source>it is protected by a password</source>
        <translation>está protegido con contraseña</translation>
    </message>
    <message>
        <source>it holds no text, only pictures of its pages</source>
        <translation>no contiene texto, solo imágenes de sus páginas</translation>
    </message>
</context>
<context>
    <name>Practice</name>
    <message>
        <source>%1 words per minute</source>
        <translation>%1 palabras por minuto</translation>
    </message>
    <message>
        <source>No Recent Books</source>
        <translation>Sin libros recientes</translation>
    </message>
    <message>
        <source>The book %1 is no longer there, so it has been taken off Recent Books.</source>
        <translation>El libro %1 ya no está en su sitio, por lo que se ha quitado de Libros recientes.</translation>
    </message>
</context>
<context>
    <name>PracticeSettings</name>
    <message>
        <source>the settings could not be saved</source>
        <translation>no se pudo guardar la configuración</translation>
    </message>
</context>
<context>
    <name>PrepareCommand</name>
    <message>
        <source>it is the book being prepared</source>
        <translation>es el libro que se está preparando</translation>
    </message>
    <message>
        <source>Cannot write to standard output: %1.</source>
        <translation>No se puede escribir en la salida estándar: %1.</translation>
    </message>
</context>
<context>
    <name>ReadingLogWindow</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Reading Log</source>
        <translation>Registro de lectura</translation>
    </message>
    <message>
        <source>Time read</source>
        <translation>Tiempo de lectura</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Palabras</translation>
    </message>
    <message>
        <source>Average pace</source>
        <translation>Ritmo medio</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>Últimos 7 días</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Minutes read</source>
        <translation>Minutos leídos</translation>
    </message>
    <message>
        <source>Pace achieved (words per minute)</source>
        <translation>Ritmo logrado (palabras por minuto)</translation>
    </message>
    <message>
        <source>Daily goal (minutes)</source>
        <translation>Objetivo diario (minutos)</translation>
    </message>
    <message>
        <source>Words per minute</source>
        <translation>Palabras por minuto</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minutos</translation>
    </message>
    <message>
        <source>Pace achieved and minutes read by day</source>
        <translation>Ritmo logrado y minutos leídos por día</translation>
    </message>
    <message>
        <source>The chart cannot be shown: %1</source>
        <translation>No se puede mostrar el gráfico: %1</translation>
    </message>
    <message>
        <source>Stretches of reading</source>
        <translation>Tramos de lectura</translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation>Exportar CSV...</translation>
    </message>
    <message>
        <source>Clear Log...</source>
        <translation>Borrar registro...</translation>
    </message>
    <message>
        <source>Daily goal:</source>
        <translation>Objetivo diario:</translation>
    </message>
    <message>
        <source>Daily goal in minutes</source>
        <translation>Objetivo diario en minutos</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Days in a row at the goal</source>
        <translation>Días seguidos cumpliendo el objetivo</translation>
    </message>
    <message>
        <source>Goal met 1 day in a row</source>
        <translation>Objetivo cumplido 1 día seguido</translation>
    </message>
    <message>
        <source>Goal met %1 days in a row</source>
        <translation>Objetivo cumplido %1 días seguidos</translation>
    </message>
    <message>
        <source>No reading recorded yet</source>
        <translation>Aún no hay lecturas registradas</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Exportar CSV</translation>
    </message>
    <message>
        <source>reading log.csv</source>
        <translation>reading log.csv</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>Archivo CSV</translation>
    </message>
    <message>
        <source>It holds no stretch of reading that can be read; what it holds is deleted for good.</source>
        <translation>No contiene ningún tramo de lectura que se pueda leer; lo que contiene se elimina definitivamente.</translation>
    </message>
    <message>
        <source>The one stretch of reading it holds is deleted for good.</source>
        <translation>El único tramo de lectura que contiene se elimina definitivamente.</translation>
    </message>
    <message>
        <source>All %1 stretches of reading it holds are deleted for good.</source>
        <translation>Los %1 tramos de lectura que contiene se eliminan definitivamente.</translation>
    </message>
    <message>
        <source>Clear Log</source>
        <translation>Borrar registro</translation>
    </message>
    <message>
        <source>Clear the reading log?</source>
        <translation>¿Borrar el registro de lectura?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>RecentBooks</name>
    <message>
        <source>%1 · %2 %</source>
        <translation>%1 · %2 %</translation>
    </message>
</context>
<context>
    <name>SaveFile</name>
    <message>
        <source>Save Book File</source>
        <translation>Guardar libro</translation>
    </message>
    <message>
        <source>Enter name for this book and click on &quot;Save Book File&quot; button.</source>
        <translation>Escriba un nombre para este libro y haga clic en el botón &quot;Guardar libro&quot;.</translation>
    </message>
    <message>
        <source>Title of the book</source>
        <translation>Título del libro</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>SourceText</name>
    <message>
        <source>it is not UTF-8 text</source>
        <translation>no es texto UTF-8</translation>
    </message>
    <message>
        <source>it is larger than 1 GiB, which no book is</source>
        <translation>ocupa más de 1 GiB, y ningún libro es tan grande</translation>
    </message>
</context>
<context>
    <name>StretchModel</name>
    <message>
        <source>Started</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Libro</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Líneas</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Palabras</translation>
    </message>
    <message>
        <source>Pace set</source>
        <translation>Ritmo fijado</translation>
    </message>
    <message>
        <source>Pace achieved</source>
        <translation>Ritmo logrado</translation>
    </message>
    <message>
        <source>Words per minute</source>
        <translation>Palabras por minuto</translation>
    </message>
</context>
<context>
    <name>Update</name>
    <message>
        <source>Version %1 is now available. (You are using version %2.) This is a free upgrade. Would you like to automatically download this update (using your web browser)?</source>
        <translation>Ya está disponible la versión %1. (Usted utiliza la versión %2.) Se trata de una actualización gratuita. ¿Desea descargar automáticamente esta actualización (con su navegador web)?</translation>
    </message>
    <message>
        <source>Version %1 is now available. (You are using version %2.) This is a paid upgrade. Would you like to automatically download the trial version (using your web browser)?</source>
        <translation>Ya está disponible la versión %1. (Usted utiliza la versión %2.) Se trata de una actualización de pago. ¿Desea descargar automáticamente la versión de prueba (con su navegador web)?</translation>
    </message>
    <message>
        <source>There was a communication error with the website. Please try again later. (Code: %1)</source>
        <translation>Se produjo un error de comunicación con el sitio web. Vuelva a intentarlo más tarde. (Código: %1)</translation>
    </message>
</context>
<context>
    <name>WaitWindow</name>
    <message>
        <source>Text is being prepared.</source>
        <translation>Se está preparando el texto.</translation>
    </message>
    <message>
        <source>This will not take long.</source>
        <translation>No tardará mucho.</translation>
    </message>
    <message>
        <source>Working with row number</source>
        <translation>Procesando la fila número</translation>
    </message>
</context>
<context>
    <name>Window1</name>
    <message>
        <source>Quickleaf</source>
        <translation>Quickleaf</translation>
    </message>
    <message>
        <source>Start at Beginning</source>
        <translation>Desde el principio</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Velocidad</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lento</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Medio</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Veloz</translation>
    </message>
    <message>
        <source>Very Slow</source>
        <translation>Muy lento</translation>
    </message>
    <message>
        <source>Pause/Continue</source>
        <translation>Pausa/Continuar</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>Line:</source>
        <translation>Lín.:</translation>
    </message>
    <message>
        <source>Choose New Source</source>
        <translation>Elegir nueva fuente</translation>
    </message>
    <message>
        <source>Number of Lines:</source>
        <translation>Total de líneas:</translation>
    </message>
    <message>
        <source>Start with this line:</source>
        <translation>Desde esta línea:</translation>
    </message>
    <message>
        <source>Scrolling</source>
        <translation>Desplazamiento</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Last session you stopped on line:</source>
        <translation>La última vez paró en la línea:</translation>
    </message>
    <message>
        <source>Use Last Source</source>
        <translation>Última fuente</translation>
    </message>
    <message>
        <source>Words per Minute</source>
        <translation>Palabras por minuto</translation>
    </message>
    <message>
        <source>Dim Text</source>
        <translation>Atenuar texto</translation>
    </message>
    <message>
        <source>Estimated Time To Finish</source>
        <translation>Tiempo restante estimado</translation>
    </message>
    <message>
        <source>Hr</source>
        <translation>h</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Words per minute</source>
        <translation>Palabras por minuto</translation>
    </message>
    <message>
        <source>Dim text</source>
        <translation>Atenuar texto</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Libro</translation>
    </message>
    <message>
        <source>Prepared rows</source>
        <translation>Filas preparadas</translation>
    </message>
    <message>
        <source>Unused</source>
        <translation>Sin usar</translation>
    </message>
    <message>
        <source>Line to start with</source>
        <translation>Línea por la que empezar</translation>
    </message>
    <message>
        <source>Estimated hours to finish</source>
        <translation>Horas estimadas para terminar</translation>
    </message>
    <message>
        <source>Estimated minutes to finish</source>
        <translation>Minutos estimados para terminar</translation>
    </message>
    <message>
        <source>Current line</source>
        <translation>Línea actual</translation>
    </message>
    <message>
        <source>Number of lines</source>
        <translation>Número de líneas</translation>
    </message>
    <message>
        <source>Line where the last session stopped</source>
        <translation>Línea en la que se detuvo la última sesión</translation>
    </message>
    <message>
        <source>All books</source>
        <translation>Todos los libros</translation>
    </message>
    <message>
        <source>EPUB and HTML books</source>
        <translation>Libros EPUB y HTML</translation>
    </message>
    <message>
        <source>No file found</source>
        <translation>No se encontró ningún archivo</translation>
    </message>
    <message>
        <source>Select a Text file</source>
        <translation>Seleccione un archivo de texto</translation>
    </message>
    <message>
        <source>The book in view stays as it is, since it could not be stored:
%1</source>
        <translation>El libro mostrado se mantiene tal cual, ya que no se pudo guardar:
%1</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>No existe el archivo o el directorio</translation>
    </message>
    <message>
        <source>Working with row number</source>
        <translation>Procesando la fila número</translation>
    </message>
    <message>
        <source>Almost finished!</source>
        <translation>¡Casi terminado!</translation>
    </message>
</context>
<context>
    <name>selfTest</name>
    <message>
        <source>Self Test</source>
        <translation>Autoprueba</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Versión:</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Buscar actualizaciones</translation>
    </message>
</context>
<context>
    <name>updateWindow</name>
    <message>
        <source>Update</source>
        <translation>Actualización</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Buscando actualizaciones...</translation>
    </message>
    <message>
        <source>Checking for updates</source>
        <translation>Buscando actualizaciones</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>This version is current.</source>
        <translation>Esta versión está al día.</translation>
    </message>
    <message>
        <source>You are using the current version. No update is available.</source>
        <translation>Está usando la versión actual. No hay ninguna actualización disponible.</translation>
    </message>
    <message>
        <source>New version available!</source>
        <translation>¡Nueva versión disponible!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Go to Website</source>
        <translation>Ir al sitio web</translation>
    </message>
</context>
</TS>
