<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>Quickleaf</source>
        <translation>Quickleaf</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>Entwickler</translation>
    </message>
    <message>
        <source>Quickleaf team</source>
        <translation>Quickleaf-Team</translation>
    </message>
    <message>
        <source>Senior tester</source>
        <translation>Leitender Tester</translation>
    </message>
    <message>
        <source>First readers</source>
        <translation>Erste Leser</translation>
    </message>
    <message>
        <source>Email Author</source>
        <translation>E-Mail an Autor</translation>
    </message>
    <message>
        <source>Visit Web Site</source>
        <translation>Website besuchen</translation>
    </message>
</context>
<context>
    <name>AppearanceWindow</name>
    <message>
        <source>Appearance</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation>Sepia</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Face</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Sans serif</source>
        <translation>Serifenlos</translation>
    </message>
    <message>
        <source>Serif</source>
        <translation>Serifen</translation>
    </message>
    <message>
        <source>Span</source>
        <translation>Spanne</translation>
    </message>
    <message>
        <source>%1 positions</source>
        <translation>%1 Zeichen</translation>
    </message>
    <message>
        <source>The reading window&apos;s own look is Light, Sans serif and 24 positions.</source>
        <translation>Das Lesefenster selbst erscheint „Hell“, „Serifenlos“ und mit 24 Zeichen.</translation>
    </message>
</context>
<context>
    <name>BookFile</name>
    <message>
        <source>a line in it is longer than %1 bytes, which no book has</source>
        <translation>eine Zeile darin ist länger als %1 Bytes, was bei keinem Buch vorkommt</translation>
    </message>
</context>
<context>
    <name>BookIdentity</name>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
</context>
<context>
    <name>BookStructure</name>
    <message>
        <source>%1 % of the book</source>
        <translation>%1 % des Buches</translation>
    </message>
    <message>
        <source>Chapter %1 of %2: %3 · %4</source>
        <translation>Kapitel %1 von %2: %3 · %4</translation>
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
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Gelesen</translation>
    </message>
</context>
<context>
    <name>ChaptersWindow</name>
    <message>
        <source>Chapters</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>This book has no chapters.</source>
        <translation>Dieses Buch hat keine Kapitel.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>A book to open: a text file, an EPUB book, an HTML page or a PDF.</source>
        <translation>Ein zu öffnendes Buch: eine Textdatei, ein EPUB-Buch, eine HTML-Seite oder ein PDF.</translation>
    </message>
    <message>
        <source>Try &apos;quickleaf --help&apos; for more information.</source>
        <translation>Weitere Informationen erhalten Sie mit &apos;quickleaf --help&apos;.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Practise speed reading. Without options, opens the reading window, and the book BOOK in it when one is named.</source>
        <translation>Schnelllesen üben. Ohne Optionen wird das Lesefenster geöffnet und, falls angegeben, darin das Buch BOOK.</translation>
    </message>
    <message>
        <source>Lay the book &lt;source&gt; (a text file, an EPUB book, an HTML page or a PDF) out into rows of two cells and write them, one line per row: column 0, a tab, column 1.</source>
        <translation>Das Buch &lt;quelle&gt; (eine Textdatei, ein EPUB-Buch, eine HTML-Seite oder ein PDF) in Reihen aus je zwei Zellen aufteilen und diese ausgeben, eine Zeile pro Reihe: Spalte 0, ein Tabulator, Spalte 1.</translation>
    </message>
    <message>
        <source>source</source>
        <translation>quelle</translation>
    </message>
    <message>
        <source>With --prepare, write the rows to &lt;file&gt; instead of standard output.</source>
        <translation>Mit --prepare die Reihen in &lt;datei&gt; statt in die Standardausgabe schreiben.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>datei</translation>
    </message>
    <message>
        <source>With --prepare, leave out Project Gutenberg&apos;s header and footer: lay out only what lies between its &quot;*** START OF THE PROJECT GUTENBERG EBOOK&quot; and &quot;*** END OF THE PROJECT GUTENBERG EBOOK&quot; lines. The book is then read whole into memory.</source>
        <translation>Mit --prepare den Vor- und Nachspann von Project Gutenberg weglassen: nur aufteilen, was zwischen den Zeilen &quot;*** START OF THE PROJECT GUTENBERG EBOOK&quot; und &quot;*** END OF THE PROJECT GUTENBERG EBOOK&quot; steht. Das Buch wird dann vollständig in den Speicher gelesen.</translation>
    </message>
    <message>
        <source>--output needs --prepare.</source>
        <translation>--output erfordert --prepare.</translation>
    </message>
    <message>
        <source>--skip-gutenberg needs --prepare.</source>
        <translation>--skip-gutenberg erfordert --prepare.</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Quickleaf could not open %1: no web browser or mail program is set up for it.</source>
        <translation>Quickleaf konnte %1 nicht öffnen: Dafür ist kein Webbrowser und kein E-Mail-Programm eingerichtet.</translation>
    </message>
</context>
<context>
    <name>EbookText</name>
    <message>
        <source>it is not a valid EPUB book: %1</source>
        <translation>es ist kein gültiges EPUB-Buch: %1</translation>
    </message>
    <message>
        <source>%1 is protected and cannot be read</source>
        <translation>%1 ist geschützt und kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>%1 fehlt</translation>
    </message>
    <message>
        <source>%1 is damaged</source>
        <translation>%1 ist beschädigt</translation>
    </message>
    <message>
        <source>it unpacks to more than %1</source>
        <translation>entpackt ist es größer als %1</translation>
    </message>
    <message>
        <source>%1 is nested more than %2 elements deep</source>
        <translation>%1 ist tiefer als %2 Elemente verschachtelt</translation>
    </message>
    <message>
        <source>it is not a ZIP archive, or a damaged one</source>
        <translation>es ist kein ZIP-Archiv oder ein beschädigtes</translation>
    </message>
    <message>
        <source>%1 is not well-formed XML</source>
        <translation>%1 ist kein wohlgeformtes XML</translation>
    </message>
    <message>
        <source>%1 names no package file</source>
        <translation>%1 nennt keine Paketdatei</translation>
    </message>
    <message>
        <source>its reading order holds no text</source>
        <translation>seine Lesereihenfolge enthält keinen Text</translation>
    </message>
    <message>
        <source>its package file %1 is missing</source>
        <translation>seine Paketdatei %1 fehlt</translation>
    </message>
    <message>
        <source>its reading order is empty</source>
        <translation>seine Lesereihenfolge ist leer</translation>
    </message>
    <message>
        <source>its reading order names %1, which it does not list</source>
        <translation>seine Lesereihenfolge nennt %1, das es nicht aufführt</translation>
    </message>
    <message>
        <source>%1, in its reading order, is missing</source>
        <translation>%1 aus seiner Lesereihenfolge fehlt</translation>
    </message>
    <message>
        <source>it is nested more than %1 elements deep</source>
        <translation>es ist tiefer als %1 Elemente verschachtelt</translation>
    </message>
</context>
<context>
    <name>EbookURL</name>
    <message>
        <source>Free eBooks</source>
        <translation>Kostenlose E-Books</translation>
    </message>
    <message>
        <source>Go to Gutenberg Web Site</source>
        <translation>Zur Gutenberg-Website</translation>
    </message>
    <message>
        <source>Read copyright info before downloading.</source>
        <translation>Lesen Sie vor dem Herunterladen die Urheberrechtshinweise.</translation>
    </message>
</context>
<context>
    <name>FindWindow</name>
    <message>
        <source>Line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Match</source>
        <translation>Treffer</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>Words to find</source>
        <translation>Zu suchende Wörter</translation>
    </message>
    <message>
        <source>Words to find in the book</source>
        <translation>Im Buch zu suchende Wörter</translation>
    </message>
    <message>
        <source>Matches found</source>
        <translation>Gefundene Treffer</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Treffer</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Suche läuft…</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>The first %1 of %2 matches</source>
        <translation>Die ersten %1 von %2 Treffern</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1 Treffer</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1 Treffer</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Hilfetext</translation>
    </message>
</context>
<context>
    <name>HelpPrint</name>
    <message>
        <source>page %1</source>
        <translation>Seite %1</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>Quickleaf was developed to help you practice speed reading at speeds from 50 to 1500 words per minute using plain text Unicode (UTF-8) encoded files.</source>
        <translation>Quickleaf wurde entwickelt, damit Sie das Schnelllesen mit Geschwindigkeiten von 50 bis 1500 Wörtern pro Minute üben können, und zwar anhand reiner Textdateien in Unicode-Codierung (UTF-8).</translation>
    </message>
    <message>
        <source>There are several ways to load an eBook into Quickleaf.  &#xa0;You may click on the &quot;Choose New Source&quot; button and navigate to a text file,&#xa0;use the menu pick &quot;eBooks&quot; to&#xa0;find free eBooks,&#xa0;or&#xa0;load an eBook from your eBookshelf.</source>
        <translation>Es gibt mehrere Möglichkeiten, ein E-Book in Quickleaf zu laden.  &#xa0;Sie können auf die Schaltfläche „Neue Quelle wählen“ klicken und zu einer Textdatei navigieren,&#xa0;über den Menüpunkt „E-Books“ kostenlose E-Books&#xa0;finden&#xa0;oder&#xa0;ein E-Book aus Ihrem E-Book-Regal laden.</translation>
    </message>
    <message>
        <source>Save your eBook by clicking on the&#xa0;menu pick &quot;eBooks&quot; and selecting &quot;Save eBook on eBookshelf.&quot;</source>
        <translation>Speichern Sie Ihr E-Book, indem Sie auf den&#xa0;Menüpunkt „E-Books“ klicken und „E-Book im E-Book-Regal speichern“ wählen.</translation>
    </message>
    <message>
        <source>You can pause and continue at any time.  For example, you might start an eBook and decide to finish later.  If you wish to continue reading the last text source used, click on the &quot;Use Last Source&quot; button (instead of the &quot;Choose New Source&quot; button) and the text will appear almost instantaneously.  Quickleaf remembers the line at which you stopped and displays this info when you start a new session.  Your speed setting is saved between sessions.  You can start reading at the beginning or at any line.  You can use automatic or manual scrolling.</source>
        <translation>Sie können jederzeit anhalten und weiterlesen.  Sie könnten zum Beispiel ein E-Book beginnen und beschließen, es später zu Ende zu lesen.  Wenn Sie mit der zuletzt verwendeten Textquelle weiterlesen möchten, klicken Sie auf die Schaltfläche „Letzte Quelle“ (statt auf die Schaltfläche „Neue Quelle wählen“), und der Text erscheint nahezu sofort.  Quickleaf merkt sich die Zeile, bei der Sie aufgehört haben, und zeigt diese Angabe an, wenn Sie eine neue Sitzung beginnen.  Ihre Geschwindigkeitseinstellung bleibt zwischen den Sitzungen erhalten.  Sie können am Anfang oder bei einer beliebigen Zeile zu lesen beginnen.  Sie können den automatischen oder den manuellen Bildlauf verwenden.</translation>
    </message>
    <message>
        <source>While reading, you can click on the &quot;Pause&quot; button or press the &quot;Return/Enter&quot; key to pause.  When you are ready to continue, you can click on the &quot;Continue&quot; button or press the &quot;Return/Enter&quot; key.</source>
        <translation>Während des Lesens können Sie zum Anhalten auf die Schaltfläche „Pause“ klicken oder die Eingabetaste drücken.  Wenn Sie bereit sind weiterzulesen, können Sie auf die Schaltfläche „Weiter“ klicken oder die Eingabetaste drücken.</translation>
    </message>
    <message>
        <source>Quickleaf Parsing:</source>
        <translation>Textaufbereitung durch Quickleaf:</translation>
    </message>
    <message>
        <source>A new source file has hundreds to tens of thousands of characters that must be removed (tabs, carriage returns, line feeds, and extra spaces) before the reading can begin.  This process takes only seconds and is only required the first time an eBook is read.</source>
        <translation>Eine neue Quelldatei enthält Hunderte bis Zehntausende von Zeichen, die entfernt werden müssen (Tabulatoren, Wagenrückläufe, Zeilenvorschübe und überzählige Leerzeichen), bevor das Lesen beginnen kann.  Dieser Vorgang dauert nur Sekunden und ist nur beim ersten Lesen eines E-Books erforderlich.</translation>
    </message>
    <message>
        <source>There is a &quot;Dim&quot; slider that lets you set the darkness of background text.  After adjusting the slider, you can start at the last line read to continue reading or at the beginning.  This option is intended for you to start with the slider near the right end and then learn to speed read with the background text becoming more obvious.  The background of the flashed text is displayed if the &quot;Dim&quot; slider is set sufficiently low to let you focus on the flashed area.</source>
        <translation>Mit dem Regler „Text abdunkeln“ können Sie einstellen, wie dunkel der Hintergrundtext ist.  Nach dem Verstellen des Reglers können Sie bei der zuletzt gelesenen Zeile weiterlesen oder am Anfang beginnen.  Diese Option ist so gedacht, dass Sie mit dem Regler nahe dem rechten Ende beginnen und dann das Schnelllesen lernen, während der Hintergrundtext immer deutlicher hervortritt.  Der Hintergrund des eingeblendeten Textes wird angezeigt, wenn der Regler „Text abdunkeln“ niedrig genug eingestellt ist, damit Sie sich auf den eingeblendeten Bereich konzentrieren können.</translation>
    </message>
    <message>
        <source>There are four speed modes:  &quot;Very Slow&quot; (50 to 200 words per minute), &quot;Slow&quot; (200 to 400 words per minute, &quot;Medium&quot; (400 to 800 words per minute, and &quot;Fast&quot; (800 to 1500 words per minute).  The &quot;Speed&quot; slider lets you set the reading speed within a mode.  The estimated time to finish is displayed for the &quot;Slow&quot;, &quot;Medium&quot; and &quot;Fast&quot; modes.</source>
        <translation>Es gibt vier Geschwindigkeitsstufen:  „Bedächtig“ (50 bis 200 Wörter pro Minute), „Langsam“ (200 bis 400 Wörter pro Minute), „Mittel“ (400 bis 800 Wörter pro Minute) und „Flott“ (800 bis 1500 Wörter pro Minute).  Mit dem Regler „Geschwindigkeit“ stellen Sie die Lesegeschwindigkeit innerhalb einer Stufe ein.  Für die Stufen „Langsam“, „Mittel“ und „Flott“ wird die geschätzte Restzeit angezeigt.</translation>
    </message>
    <message>
        <source>When Quickleaf is launched the first time, a new folder named &quot;eBookshelf&quot; is placed in the Users/Documents folder.  This folder is used to store eBooks.</source>
        <translation>Beim ersten Start von Quickleaf wird im Ordner Users/Documents ein neuer Ordner namens „eBookshelf“ angelegt.  In diesem Ordner werden E-Books gespeichert.</translation>
    </message>
    <message>
        <source>You can drag the bottom right corner of the Quickleaf window to make it larger or smaller.</source>
        <translation>Sie können die untere rechte Ecke des Quickleaf-Fensters ziehen, um das Fenster zu vergrößern oder zu verkleinern.</translation>
    </message>
    <message>
        <source>Settings are saved between sessions.</source>
        <translation>Einstellungen bleiben zwischen den Sitzungen erhalten.</translation>
    </message>
    <message>
        <source>Text Source File Preparation:</source>
        <translation>Vorbereitung der Textquelldatei:</translation>
    </message>
    <message>
        <source>     a. Find the text (eBook or otherwise) you want to read.  Restrict your selections to plain text, us-ascii encoding (not iso-8859-1) and no compression.  This is important!</source>
        <translation>     a. Suchen Sie den Text (E-Book oder anderes), den Sie lesen möchten.  Beschränken Sie Ihre Auswahl auf reinen Text, us-ascii-Codierung (nicht iso-8859-1) und keine Komprimierung.  Das ist wichtig!</translation>
    </message>
    <message>
        <source>     b. Copy only the text which is part of the book.  Do not include text before or after the book.</source>
        <translation>     b. Kopieren Sie nur den Text, der zum Buch gehört.  Übernehmen Sie keinen Text, der vor oder nach dem Buch steht.</translation>
    </message>
    <message>
        <source>     c. Paste into a new TextEdit (or equivalent) file.</source>
        <translation>     c. Fügen Sie ihn in eine neue TextEdit-Datei (oder eine gleichwertige) ein.</translation>
    </message>
    <message>
        <source>     d. Select TextEdit menu Format &gt; Make Plain Text.</source>
        <translation>     d. Wählen Sie in TextEdit das Menü Format &gt; In reinen Text umwandeln.</translation>
    </message>
    <message>
        <source>     e. Save As Unicode (UTC-8) file with &quot;.txt&quot; suffix.</source>
        <translation>     e. Sichern Sie die Datei als Unicode (UTF-8) mit der Endung „.txt“.</translation>
    </message>
    <message>
        <source>     f. Use this file as the Quickleaf source file.</source>
        <translation>     f. Verwenden Sie diese Datei als Quelldatei für Quickleaf.</translation>
    </message>
    <message>
        <source>Note:  Project Gutenberg (%1) is an excellent source of ebooks.</source>
        <translation>Hinweis:  Project Gutenberg (%1) ist eine hervorragende Quelle für E-Books.</translation>
    </message>
    <message>
        <source>Enjoy practicing your speed reading skills.</source>
        <translation>Viel Freude beim Üben Ihrer Fähigkeiten im Schnelllesen.</translation>
    </message>
</context>
<context>
    <name>Locations</name>
    <message>
        <source>The title &quot;%1&quot; cannot be used as a file name: %2.</source>
        <translation>Der Titel „%1“ kann nicht als Dateiname verwendet werden: %2.</translation>
    </message>
    <message>
        <source>something that is not a folder already has that name</source>
        <translation>etwas, das kein Ordner ist, trägt bereits diesen Namen</translation>
    </message>
    <message>
        <source>it holds a NUL character</source>
        <translation>er enthält ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>it holds a &quot;/&quot;</source>
        <translation>er enthält ein „/“</translation>
    </message>
    <message>
        <source>it is too long: with &quot;.txt&quot; it takes %1 bytes, and a file name can take at most %2</source>
        <translation>er ist zu lang: Mit „.txt“ belegt er %1 Bytes, ein Dateiname darf aber höchstens %2 belegen</translation>
    </message>
</context>
<context>
    <name>MenuBar</name>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Print Help</source>
        <translation>Hilfe drucken</translation>
    </message>
    <message>
        <source>&amp;Practice</source>
        <translation>&amp;Training</translation>
    </message>
    <message>
        <source>Pause/Continue</source>
        <translation>Pause/Weiter</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Back One Cell</source>
        <translation>Eine Zelle zurück</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Forward One Cell</source>
        <translation>Eine Zelle vor</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Back One Line</source>
        <translation>Eine Zeile zurück</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Forward One Line</source>
        <translation>Eine Zeile vor</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Start at Beginning</source>
        <translation>Von vorn beginnen</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Schneller</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Langsamer</translation>
    </message>
    <message>
        <source>Next Chapter</source>
        <translation>Nächstes Kapitel</translation>
    </message>
    <message>
        <source>Previous Chapter</source>
        <translation>Vorheriges Kapitel</translation>
    </message>
    <message>
        <source>Pace...</source>
        <translation>Tempo...</translation>
    </message>
    <message>
        <source>Reading Log...</source>
        <translation>Leseprotokoll...</translation>
    </message>
    <message>
        <source>Chapters...</source>
        <translation>Kapitel...</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Suchen...</translation>
    </message>
    <message>
        <source>Appearance...</source>
        <translation>Darstellung...</translation>
    </message>
    <message>
        <source>Remember Each Book&apos;s Place</source>
        <translation>Lesestelle jedes Buchs merken</translation>
    </message>
    <message>
        <source>Skip Gutenberg Header and Footer</source>
        <translation>Gutenberg-Vor- und Nachspann überspringen</translation>
    </message>
    <message>
        <source>Natural Rhythm</source>
        <translation>Natürlicher Rhythmus</translation>
    </message>
    <message>
        <source>Recent Books</source>
        <translation>Zuletzt geöffnete Bücher</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>eBooks</source>
        <translation>E-Books</translation>
    </message>
    <message>
        <source>Free eBooks</source>
        <translation>Kostenlose E-Books</translation>
    </message>
    <message>
        <source>Get eBook from eBookshelf</source>
        <translation>E-Book aus E-Book-Regal holen</translation>
    </message>
    <message>
        <source>Save eBook on eBookshelf</source>
        <translation>E-Book im E-Book-Regal speichern</translation>
    </message>
    <message>
        <source>Check for Update</source>
        <translation>Nach Update suchen</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Jetzt prüfen</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>Quickleaf Help</source>
        <translation>Quickleaf-Hilfe</translation>
    </message>
    <message>
        <source>Show Help</source>
        <translation>Hilfe anzeigen</translation>
    </message>
    <message>
        <source>About Quickleaf</source>
        <translation>Über Quickleaf</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht gelesen werden:
%2.</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
    <message>
        <source>Cannot create folder %1:
%2.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden:
%2.</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es handelt sich um einen Ordner</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es handelt sich nicht um eine reguläre Datei</translation>
    </message>
    <message>
        <source>%1 is not valid UTF-8 and was read as Windows-1252.</source>
        <translation>%1 ist kein gültiges UTF-8 und wurde als Windows-1252 gelesen.</translation>
    </message>
</context>
<context>
    <name>PaceWindow</name>
    <message>
        <source>Pace</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Pace set:</source>
        <translation>Eingestellt:</translation>
    </message>
    <message>
        <source>Achieved over the last minute:</source>
        <translation>Erreicht in der letzten Minute:</translation>
    </message>
    <message>
        <source>Pace set</source>
        <translation>Eingestelltes Tempo</translation>
    </message>
    <message>
        <source>Where in the book</source>
        <translation>Position im Buch</translation>
    </message>
    <message>
        <source>Pace achieved over the last minute</source>
        <translation>In der letzten Minute erreichtes Tempo</translation>
    </message>
    <message>
        <source>not reading</source>
        <translation>kein Lesen</translation>
    </message>
</context>
<context>
    <name>PdfBook</name>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
    <message>
        <source>its reader, the module quickleaf-pdf, cannot be loaded: %1</source>
        <translation>sein Lesemodul quickleaf-pdf kann nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>it is not a PDF that can be read</source>
        <translation>es ist kein lesbares PDF</translation>
    </message>
    <message>
        <source>it is protected by a password</source>
        <translation>es ist durch ein Passwort geschützt</translation>
    </message>
    <message>
        <source>it holds no text, only pictures of its pages</source>
        <translation>es enthält keinen Text, nur Bilder seiner Seiten</translation>
    </message>
</context>
<context>
    <name>Practice</name>
    <message>
        <source>%1 words per minute</source>
        <translation>%1 Wörter pro Minute</translation>
    </message>
    <message>
        <source>No Recent Books</source>
        <translation>Keine zuletzt geöffneten Bücher</translation>
    </message>
    <message>
        <source>The book %1 is no longer there, so it has been taken off Recent Books.</source>
        <translation>Das Buch %1 ist nicht mehr vorhanden und wurde daher aus „Zuletzt geöffnete Bücher“ entfernt.</translation>
    </message>
</context>
<context>
    <name>PracticeSettings</name>
    <message>
        <source>the settings could not be saved</source>
        <translation>die Einstellungen konnten nicht gespeichert werden</translation>
    </message>
</context>
<context>
    <name>PrepareCommand</name>
    <message>
        <source>it is the book being prepared</source>
        <translation>es ist das Buch, das gerade vorbereitet wird</translation>
    </message>
    <message>
        <source>Cannot write to standard output: %1.</source>
        <translation>In die Standardausgabe kann nicht geschrieben werden: %1.</translation>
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
        <translation>Leseprotokoll</translation>
    </message>
    <message>
        <source>Time read</source>
        <translation>Lesezeit</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Wörter</translation>
    </message>
    <message>
        <source>Average pace</source>
        <translation>Durchschnittstempo</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>Letzte 7 Tage</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Insgesamt</translation>
    </message>
    <message>
        <source>Minutes read</source>
        <translation>Gelesene Minuten</translation>
    </message>
    <message>
        <source>Pace achieved (words per minute)</source>
        <translation>Erreichtes Tempo (Wörter pro Minute)</translation>
    </message>
    <message>
        <source>Daily goal (minutes)</source>
        <translation>Tagesziel (Minuten)</translation>
    </message>
    <message>
        <source>Words per minute</source>
        <translation>Wörter pro Minute</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Pace achieved and minutes read by day</source>
        <translation>Erreichtes Tempo und gelesene Minuten pro Tag</translation>
    </message>
    <message>
        <source>The chart cannot be shown: %1</source>
        <translation>Das Diagramm kann nicht angezeigt werden: %1</translation>
    </message>
    <message>
        <source>Stretches of reading</source>
        <translation>Lesephasen</translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation>CSV exportieren...</translation>
    </message>
    <message>
        <source>Clear Log...</source>
        <translation>Protokoll löschen...</translation>
    </message>
    <message>
        <source>Daily goal:</source>
        <translation>Tagesziel:</translation>
    </message>
    <message>
        <source>Daily goal in minutes</source>
        <translation>Tagesziel in Minuten</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Days in a row at the goal</source>
        <translation>Tage in Folge mit erreichtem Ziel</translation>
    </message>
    <message>
        <source>Goal met 1 day in a row</source>
        <translation>Ziel 1 Tag in Folge erreicht</translation>
    </message>
    <message>
        <source>Goal met %1 days in a row</source>
        <translation>Ziel %1 Tage in Folge erreicht</translation>
    </message>
    <message>
        <source>No reading recorded yet</source>
        <translation>Noch kein Lesen erfasst</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV exportieren</translation>
    </message>
    <message>
        <source>reading log.csv</source>
        <translation>reading log.csv</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>CSV-Datei</translation>
    </message>
    <message>
        <source>It holds no stretch of reading that can be read; what it holds is deleted for good.</source>
        <translation>Es enthält keine lesbare Lesephase; sein Inhalt wird endgültig gelöscht.</translation>
    </message>
    <message>
        <source>The one stretch of reading it holds is deleted for good.</source>
        <translation>Die einzige Lesephase darin wird endgültig gelöscht.</translation>
    </message>
    <message>
        <source>All %1 stretches of reading it holds are deleted for good.</source>
        <translation>Alle %1 Lesephasen darin werden endgültig gelöscht.</translation>
    </message>
    <message>
        <source>Clear Log</source>
        <translation>Protokoll löschen</translation>
    </message>
    <message>
        <source>Clear the reading log?</source>
        <translation>Leseprotokoll löschen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
        <translation>Buchdatei speichern</translation>
    </message>
    <message>
        <source>Enter name for this book and click on &quot;Save Book File&quot; button.</source>
        <translation>Geben Sie einen Namen für dieses Buch ein und klicken Sie auf „Buchdatei speichern“.</translation>
    </message>
    <message>
        <source>Title of the book</source>
        <translation>Titel des Buches</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SourceText</name>
    <message>
        <source>it is not UTF-8 text</source>
        <translation>es ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>it is larger than 1 GiB, which no book is</source>
        <translation>es ist größer als 1 GiB, was kein Buch ist</translation>
    </message>
</context>
<context>
    <name>StretchModel</name>
    <message>
        <source>Started</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Buch</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Wörter</translation>
    </message>
    <message>
        <source>Pace set</source>
        <translation>Eingestelltes Tempo</translation>
    </message>
    <message>
        <source>Pace achieved</source>
        <translation>Erreichtes Tempo</translation>
    </message>
    <message>
        <source>Words per minute</source>
        <translation>Wörter pro Minute</translation>
    </message>
</context>
<context>
    <name>Update</name>
    <message>
        <source>Version %1 is now available. (You are using version %2.) This is a free upgrade. Would you like to automatically download this update (using your web browser)?</source>
        <translation>Version %1 ist jetzt verfügbar. (Sie verwenden Version %2.) Dieses Upgrade ist kostenlos. Möchten Sie dieses Update automatisch herunterladen (über Ihren Webbrowser)?</translation>
    </message>
    <message>
        <source>Version %1 is now available. (You are using version %2.) This is a paid upgrade. Would you like to automatically download the trial version (using your web browser)?</source>
        <translation>Version %1 ist jetzt verfügbar. (Sie verwenden Version %2.) Dieses Upgrade ist kostenpflichtig. Möchten Sie die Testversion automatisch herunterladen (über Ihren Webbrowser)?</translation>
    </message>
    <message>
        <source>There was a communication error with the website. Please try again later. (Code: %1)</source>
        <translation>Bei der Kommunikation mit der Website ist ein Fehler aufgetreten. Bitte versuchen Sie es später erneut. (Code: %1)</translation>
    </message>
</context>
<context>
    <name>WaitWindow</name>
    <message>
        <source>Text is being prepared.</source>
        <translation>Der Text wird vorbereitet.</translation>
    </message>
    <message>
        <source>This will not take long.</source>
        <translation>Das dauert nicht lange.</translation>
    </message>
    <message>
        <source>Working with row number</source>
        <translation>Verarbeite Reihe Nummer</translation>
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
        <translation>Von vorn beginnen</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Langsam</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Flott</translation>
    </message>
    <message>
        <source>Very Slow</source>
        <translation>Bedächtig</translation>
    </message>
    <message>
        <source>Pause/Continue</source>
        <translation>Pause/Weiter</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Line:</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Choose New Source</source>
        <translation>Neue Quelle wählen</translation>
    </message>
    <message>
        <source>Number of Lines:</source>
        <translation>Anzahl Zeilen:</translation>
    </message>
    <message>
        <source>Start with this line:</source>
        <translation>Ab dieser Zeile:</translation>
    </message>
    <message>
        <source>Scrolling</source>
        <translation>Bildlauf</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Last session you stopped on line:</source>
        <translation>Letzte Sitzung beendet bei Zeile:</translation>
    </message>
    <message>
        <source>Use Last Source</source>
        <translation>Letzte Quelle</translation>
    </message>
    <message>
        <source>Words per Minute</source>
        <translation>Wörter pro Minute</translation>
    </message>
    <message>
        <source>Dim Text</source>
        <translation>Text abdunkeln</translation>
    </message>
    <message>
        <source>Estimated Time To Finish</source>
        <translation>Geschätzte Restzeit</translation>
    </message>
    <message>
        <source>Hr</source>
        <translation>Std</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Words per minute</source>
        <translation>Wörter pro Minute</translation>
    </message>
    <message>
        <source>Dim text</source>
        <translation>Text abdunkeln</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Buch</translation>
    </message>
    <message>
        <source>Prepared rows</source>
        <translation>Vorbereitete Reihen</translation>
    </message>
    <message>
        <source>Unused</source>
        <translation>Unbenutzt</translation>
    </message>
    <message>
        <source>Line to start with</source>
        <translation>Startzeile</translation>
    </message>
    <message>
        <source>Estimated hours to finish</source>
        <translation>Geschätzte Reststunden</translation>
    </message>
    <message>
        <source>Estimated minutes to finish</source>
        <translation>Geschätzte Restminuten</translation>
    </message>
    <message>
        <source>Current line</source>
        <translation>Aktuelle Zeile</translation>
    </message>
    <message>
        <source>Number of lines</source>
        <translation>Anzahl der Zeilen</translation>
    </message>
    <message>
        <source>Line where the last session stopped</source>
        <translation>Zeile, bei der die letzte Sitzung endete</translation>
    </message>
    <message>
        <source>All books</source>
        <translation>Alle Bücher</translation>
    </message>
    <message>
        <source>EPUB and HTML books</source>
        <translation>EPUB- und HTML-Bücher</translation>
    </message>
    <message>
        <source>No file found</source>
        <translation>Keine Datei gefunden</translation>
    </message>
    <message>
        <source>Select a Text file</source>
        <translation>Textdatei auswählen</translation>
    </message>
    <message>
        <source>The book in view stays as it is, since it could not be stored:
%1</source>
        <translation>Das angezeigte Buch bleibt unverändert, da es nicht gespeichert werden konnte:
%1</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
    <message>
        <source>Working with row number</source>
        <translation>Verarbeite Reihe Nummer</translation>
    </message>
    <message>
        <source>Almost finished!</source>
        <translation>Fast fertig!</translation>
    </message>
</context>
<context>
    <name>selfTest</name>
    <message>
        <source>Self Test</source>
        <translation>Selbsttest</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
</context>
<context>
    <name>updateWindow</name>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Suche nach Updates...</translation>
    </message>
    <message>
        <source>Checking for updates</source>
        <translation>Suche nach Updates</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>This version is current.</source>
        <translation>Diese Version ist aktuell.</translation>
    </message>
    <message>
        <source>You are using the current version. No update is available.</source>
        <translation>Sie verwenden die aktuelle Version. Es ist kein Update verfügbar.</translation>
    </message>
    <message>
        <source>New version available!</source>
        <translation>Neue Version verfügbar!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Go to Website</source>
        <translation>Zur Website</translation>
    </message>
</context>
</TS>
