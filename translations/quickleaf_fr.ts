<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutBox</name>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
    </message>
    <message>
        <source>Quickleaf</source>
        <translation>Quickleaf</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version&#xa0;:</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>Développeur</translation>
    </message>
    <message>
        <source>Quickleaf team</source>
        <translation>L&apos;équipe Quickleaf</translation>
    </message>
    <message>
        <source>Senior tester</source>
        <translation>Testeur principal</translation>
    </message>
    <message>
        <source>First readers</source>
        <translation>Premiers lecteurs</translation>
    </message>
    <message>
        <source>Email Author</source>
        <translation>Écrire à l&apos;auteur</translation>
    </message>
    <message>
        <source>Visit Web Site</source>
        <translation>Visiter le site Web</translation>
    </message>
</context>
<context>
    <name>AppearanceWindow</name>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation>Sépia</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>Face</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Sans serif</source>
        <translation>Sans serif</translation>
    </message>
    <message>
        <source>Serif</source>
        <translation>Serif</translation>
    </message>
    <message>
        <source>Span</source>
        <translation>Empan</translation>
    </message>
    <message>
        <source>%1 positions</source>
        <translation>%1 caractères</translation>
    </message>
    <message>
        <source>The reading window&apos;s own look is Light, Sans serif and 24 positions.</source>
        <translation>L’aspect propre de la fenêtre de lecture est Clair, Sans serif et 24 caractères.</translation>
    </message>
</context>
<context>
    <name>BookFile</name>
    <message>
        <source>a line in it is longer than %1 bytes, which no book has</source>
        <translation>une de ses lignes dépasse %1 octets, ce qu&apos;aucun livre ne contient</translation>
    </message>
</context>
<context>
    <name>BookIdentity</name>
    <message>
        <source>No such file or directory</source>
        <translation>Aucun fichier ou dossier de ce type</translation>
    </message>
</context>
<context>
    <name>BookStructure</name>
    <message>
        <source>%1 % of the book</source>
        <translation>%1&#xa0;% du livre</translation>
    </message>
    <message>
        <source>Chapter %1 of %2: %3 · %4</source>
        <translation>Chapitre %1 sur %2&#xa0;: %3 · %4</translation>
    </message>
</context>
<context>
    <name>ChapterModel</name>
    <message>
        <source>%1 %</source>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Chapitre</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lu</translation>
    </message>
</context>
<context>
    <name>ChaptersWindow</name>
    <message>
        <source>Chapters</source>
        <translation>Chapitres</translation>
    </message>
    <message>
        <source>This book has no chapters.</source>
        <translation>Ce livre n&apos;a pas de chapitres.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>A book to open: a text file, an EPUB book, an HTML page or a PDF.</source>
        <translation>Un livre à ouvrir&#xa0;: un fichier texte, un livre EPUB, une page HTML ou un PDF.</translation>
    </message>
    <message>
        <source>Try &apos;quickleaf --help&apos; for more information.</source>
        <translation>Essayez «&#xa0;quickleaf --help&#xa0;» pour plus d&apos;informations.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argument inattendu «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Practise speed reading. Without options, opens the reading window, and the book BOOK in it when one is named.</source>
        <translation>Entraînement à la lecture rapide. Sans option, ouvre la fenêtre de lecture, et y ouvre le livre BOOK si un livre est indiqué.</translation>
    </message>
    <message>
        <source>Lay the book &lt;source&gt; (a text file, an EPUB book, an HTML page or a PDF) out into rows of two cells and write them, one line per row: column 0, a tab, column 1.</source>
        <translation>Découpe le livre &lt;source&gt; (un fichier texte, un livre EPUB, une page HTML ou un PDF) en rangées de deux cellules et les écrit, une ligne par rangée&#xa0;: colonne 0, une tabulation, colonne 1.</translation>
    </message>
    <message>
        <source>source</source>
        <translation>source</translation>
    </message>
    <message>
        <source>With --prepare, write the rows to &lt;file&gt; instead of standard output.</source>
        <translation>Avec --prepare, écrit les rangées dans &lt;fichier&gt; au lieu de la sortie standard.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>fichier</translation>
    </message>
    <message>
        <source>With --prepare, leave out Project Gutenberg&apos;s header and footer: lay out only what lies between its &quot;*** START OF THE PROJECT GUTENBERG EBOOK&quot; and &quot;*** END OF THE PROJECT GUTENBERG EBOOK&quot; lines. The book is then read whole into memory.</source>
        <translation>Avec --prepare, omet l&apos;en-tête et le pied de page du Project Gutenberg&#xa0;: ne découpe que ce qui se trouve entre ses lignes «&#xa0;*** START OF THE PROJECT GUTENBERG EBOOK&#xa0;» et «&#xa0;*** END OF THE PROJECT GUTENBERG EBOOK&#xa0;». Le livre est alors lu en entier en mémoire.</translation>
    </message>
    <message>
        <source>--output needs --prepare.</source>
        <translation>--output exige --prepare.</translation>
    </message>
    <message>
        <source>--skip-gutenberg needs --prepare.</source>
        <translation>--skip-gutenberg exige --prepare.</translation>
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
        <translation>Quickleaf n&apos;a pas pu ouvrir %1&#xa0;: aucun navigateur Web ni programme de messagerie n&apos;est configuré pour cela.</translation>
    </message>
</context>
<context>
    <name>EbookText</name>
    <message>
        <source>it is not a valid EPUB book: %1</source>
        <translation>ce n&apos;est pas un livre EPUB valide&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 is protected and cannot be read</source>
        <translation>%1 est protégé et ne peut pas être lu</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>%1 est absent</translation>
    </message>
    <message>
        <source>%1 is damaged</source>
        <translation>%1 est endommagé</translation>
    </message>
    <message>
        <source>it unpacks to more than %1</source>
        <translation>une fois décompressé, il dépasse %1</translation>
    </message>
    <message>
        <source>%1 is nested more than %2 elements deep</source>
        <translation>%1 imbrique des éléments sur plus de %2 niveaux</translation>
    </message>
    <message>
        <source>it is not a ZIP archive, or a damaged one</source>
        <translation>ce n&apos;est pas une archive ZIP, ou elle est endommagée</translation>
    </message>
    <message>
        <source>%1 is not well-formed XML</source>
        <translation>%1 n&apos;est pas du XML bien formé</translation>
    </message>
    <message>
        <source>%1 names no package file</source>
        <translation>%1 n&apos;indique aucun fichier de paquetage</translation>
    </message>
    <message>
        <source>its reading order holds no text</source>
        <translation>son ordre de lecture ne contient aucun texte</translation>
    </message>
    <message>
        <source>its package file %1 is missing</source>
        <translation>son fichier de paquetage %1 est absent</translation>
    </message>
    <message>
        <source>its reading order is empty</source>
        <translation>son ordre de lecture est vide</translation>
    </message>
    <message>
        <source>its reading order names %1, which it does not list</source>
        <translation>son ordre de lecture mentionne %1, que le livre ne répertorie pas</translation>
    </message>
    <message>
        <source>%1, in its reading order, is missing</source>
        <translation>%1, dans son ordre de lecture, est absent</translation>
    </message>
    <message>
        <source>it is nested more than %1 elements deep</source>
        <translation>il imbrique des éléments sur plus de %1 niveaux</translation>
    </message>
</context>
<context>
    <name>EbookURL</name>
    <message>
        <source>Free eBooks</source>
        <translation>E-books gratuits</translation>
    </message>
    <message>
        <source>Go to Gutenberg Web Site</source>
        <translation>Aller sur le site Gutenberg</translation>
    </message>
    <message>
        <source>Read copyright info before downloading.</source>
        <translation>Lisez les informations sur les droits d&apos;auteur avant de télécharger.</translation>
    </message>
</context>
<context>
    <name>FindWindow</name>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Match</source>
        <translation>Occurrence</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Rechercher&#xa0;:</translation>
    </message>
    <message>
        <source>Words to find</source>
        <translation>Mots à rechercher</translation>
    </message>
    <message>
        <source>Words to find in the book</source>
        <translation>Mots à rechercher dans le livre</translation>
    </message>
    <message>
        <source>Matches found</source>
        <translation>Occurrences trouvées</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Occurrences</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Recherche…</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Aucune occurrence</translation>
    </message>
    <message>
        <source>The first %1 of %2 matches</source>
        <translation>Les %1 premières occurrences sur %2</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1 occurrence</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1 occurrences</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Texte de l&apos;aide</translation>
    </message>
</context>
<context>
    <name>HelpPrint</name>
    <message>
        <source>page %1</source>
        <translation>page %1</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>Quickleaf was developed to help you practice speed reading at speeds from 50 to 1500 words per minute using plain text Unicode (UTF-8) encoded files.</source>
        <translation>Quickleaf a été conçu pour vous aider à vous entraîner à la lecture rapide, à des vitesses de 50 à 1&#xa0;500 mots par minute, à partir de fichiers en texte brut encodés en Unicode (UTF-8).</translation>
    </message>
    <message>
        <source>There are several ways to load an eBook into Quickleaf.  &#xa0;You may click on the &quot;Choose New Source&quot; button and navigate to a text file,&#xa0;use the menu pick &quot;eBooks&quot; to&#xa0;find free eBooks,&#xa0;or&#xa0;load an eBook from your eBookshelf.</source>
        <translation>Il existe plusieurs façons de charger un livre numérique dans Quickleaf.  &#xa0;Vous pouvez cliquer sur le bouton «&#xa0;Nouvelle source&#xa0;» et naviguer jusqu&apos;à un fichier texte,&#xa0;choisir le menu «&#xa0;E-books&#xa0;» pour trouver des livres numériques gratuits,&#xa0;ou&#xa0;charger un livre numérique depuis votre bibliothèque.</translation>
    </message>
    <message>
        <source>Save your eBook by clicking on the&#xa0;menu pick &quot;eBooks&quot; and selecting &quot;Save eBook on eBookshelf.&quot;</source>
        <translation>Pour enregistrer votre livre numérique, cliquez sur le&#xa0;menu «&#xa0;E-books&#xa0;» et choisissez «&#xa0;Enregistrer l&apos;e-book dans la bibliothèque&#xa0;».</translation>
    </message>
    <message>
        <source>You can pause and continue at any time.  For example, you might start an eBook and decide to finish later.  If you wish to continue reading the last text source used, click on the &quot;Use Last Source&quot; button (instead of the &quot;Choose New Source&quot; button) and the text will appear almost instantaneously.  Quickleaf remembers the line at which you stopped and displays this info when you start a new session.  Your speed setting is saved between sessions.  You can start reading at the beginning or at any line.  You can use automatic or manual scrolling.</source>
        <translation>Vous pouvez faire une pause et reprendre à tout moment.  Par exemple, vous pouvez commencer un livre numérique et décider de le terminer plus tard.  Si vous souhaitez poursuivre la lecture de la dernière source de texte utilisée, cliquez sur le bouton «&#xa0;Dernière source&#xa0;» (au lieu du bouton «&#xa0;Nouvelle source&#xa0;») et le texte apparaîtra presque instantanément.  Quickleaf retient la ligne à laquelle vous vous êtes arrêté et affiche cette information quand vous commencez une nouvelle session.  Votre réglage de vitesse est conservé d&apos;une session à l&apos;autre.  Vous pouvez commencer la lecture au début ou à n&apos;importe quelle ligne.  Vous pouvez utiliser le défilement automatique ou manuel.</translation>
    </message>
    <message>
        <source>While reading, you can click on the &quot;Pause&quot; button or press the &quot;Return/Enter&quot; key to pause.  When you are ready to continue, you can click on the &quot;Continue&quot; button or press the &quot;Return/Enter&quot; key.</source>
        <translation>Pendant la lecture, vous pouvez cliquer sur le bouton «&#xa0;Pause&#xa0;» ou appuyer sur la touche «&#xa0;Retour/Entrée&#xa0;» pour faire une pause.  Quand vous êtes prêt à reprendre, vous pouvez cliquer sur le bouton «&#xa0;Reprendre&#xa0;» ou appuyer sur la touche «&#xa0;Retour/Entrée&#xa0;».</translation>
    </message>
    <message>
        <source>Quickleaf Parsing:</source>
        <translation>Analyse du texte par Quickleaf&#xa0;:</translation>
    </message>
    <message>
        <source>A new source file has hundreds to tens of thousands of characters that must be removed (tabs, carriage returns, line feeds, and extra spaces) before the reading can begin.  This process takes only seconds and is only required the first time an eBook is read.</source>
        <translation>Un nouveau fichier source contient de quelques centaines à plusieurs dizaines de milliers de caractères qui doivent être supprimés (tabulations, retours chariot, sauts de ligne et espaces en trop) avant que la lecture puisse commencer.  Cette opération ne prend que quelques secondes et n&apos;est nécessaire que la première fois qu&apos;un livre numérique est lu.</translation>
    </message>
    <message>
        <source>There is a &quot;Dim&quot; slider that lets you set the darkness of background text.  After adjusting the slider, you can start at the last line read to continue reading or at the beginning.  This option is intended for you to start with the slider near the right end and then learn to speed read with the background text becoming more obvious.  The background of the flashed text is displayed if the &quot;Dim&quot; slider is set sufficiently low to let you focus on the flashed area.</source>
        <translation>Un curseur «&#xa0;Atténuer&#xa0;» vous permet de régler l&apos;obscurité du texte d&apos;arrière-plan.  Après avoir réglé le curseur, vous pouvez repartir de la dernière ligne lue pour continuer votre lecture, ou bien du début.  Cette option est prévue pour que vous commenciez avec le curseur près de l&apos;extrémité droite, puis que vous appreniez à lire rapidement alors que le texte d&apos;arrière-plan devient de plus en plus visible.  Le fond du texte présenté en flash s&apos;affiche si le curseur «&#xa0;Atténuer&#xa0;» est réglé suffisamment bas pour vous permettre de vous concentrer sur la zone présentée en flash.</translation>
    </message>
    <message>
        <source>There are four speed modes:  &quot;Very Slow&quot; (50 to 200 words per minute), &quot;Slow&quot; (200 to 400 words per minute, &quot;Medium&quot; (400 to 800 words per minute, and &quot;Fast&quot; (800 to 1500 words per minute).  The &quot;Speed&quot; slider lets you set the reading speed within a mode.  The estimated time to finish is displayed for the &quot;Slow&quot;, &quot;Medium&quot; and &quot;Fast&quot; modes.</source>
        <translation>Il existe quatre modes de vitesse&#xa0;:  «&#xa0;Très lent&#xa0;» (de 50 à 200 mots par minute), «&#xa0;Lent&#xa0;» (de 200 à 400 mots par minute), «&#xa0;Moyen&#xa0;» (de 400 à 800 mots par minute) et «&#xa0;Vite&#xa0;» (de 800 à 1&#xa0;500 mots par minute).  Le curseur «&#xa0;Vitesse&#xa0;» vous permet de régler la vitesse de lecture à l&apos;intérieur d&apos;un mode.  Le temps restant estimé est affiché pour les modes «&#xa0;Lent&#xa0;», «&#xa0;Moyen&#xa0;» et «&#xa0;Vite&#xa0;».</translation>
    </message>
    <message>
        <source>When Quickleaf is launched the first time, a new folder named &quot;eBookshelf&quot; is placed in the Users/Documents folder.  This folder is used to store eBooks.</source>
        <translation>Au premier lancement de Quickleaf, un nouveau dossier nommé «&#xa0;eBookshelf&#xa0;» est créé dans le dossier Users/Documents.  Ce dossier sert à stocker les livres numériques.</translation>
    </message>
    <message>
        <source>You can drag the bottom right corner of the Quickleaf window to make it larger or smaller.</source>
        <translation>Vous pouvez faire glisser le coin inférieur droit de la fenêtre de Quickleaf pour l&apos;agrandir ou la réduire.</translation>
    </message>
    <message>
        <source>Settings are saved between sessions.</source>
        <translation>Les réglages sont conservés d&apos;une session à l&apos;autre.</translation>
    </message>
    <message>
        <source>Text Source File Preparation:</source>
        <translation>Préparation du fichier source texte&#xa0;:</translation>
    </message>
    <message>
        <source>     a. Find the text (eBook or otherwise) you want to read.  Restrict your selections to plain text, us-ascii encoding (not iso-8859-1) and no compression.  This is important!</source>
        <translation>     a. Trouvez le texte (livre numérique ou autre) que vous voulez lire.  Limitez-vous au texte brut, à l&apos;encodage us-ascii (pas iso-8859-1) et sans compression.  C&apos;est important&#xa0;!</translation>
    </message>
    <message>
        <source>     b. Copy only the text which is part of the book.  Do not include text before or after the book.</source>
        <translation>     b. Copiez uniquement le texte qui fait partie du livre.  N&apos;incluez pas le texte situé avant ou après le livre.</translation>
    </message>
    <message>
        <source>     c. Paste into a new TextEdit (or equivalent) file.</source>
        <translation>     c. Collez-le dans un nouveau fichier TextEdit (ou équivalent).</translation>
    </message>
    <message>
        <source>     d. Select TextEdit menu Format &gt; Make Plain Text.</source>
        <translation>     d. Dans TextEdit, choisissez le menu Format &gt; Convertir au format texte.</translation>
    </message>
    <message>
        <source>     e. Save As Unicode (UTC-8) file with &quot;.txt&quot; suffix.</source>
        <translation>     e. Enregistrez-le comme fichier Unicode (UTF-8) avec le suffixe «&#xa0;.txt&#xa0;».</translation>
    </message>
    <message>
        <source>     f. Use this file as the Quickleaf source file.</source>
        <translation>     f. Utilisez ce fichier comme fichier source de Quickleaf.</translation>
    </message>
    <message>
        <source>Note:  Project Gutenberg (%1) is an excellent source of ebooks.</source>
        <translation>Remarque&#xa0;:  le Project Gutenberg (%1) est une excellente source de livres numériques.</translation>
    </message>
    <message>
        <source>Enjoy practicing your speed reading skills.</source>
        <translation>Bon entraînement à la lecture rapide.</translation>
    </message>
</context>
<context>
    <name>Locations</name>
    <message>
        <source>The title &quot;%1&quot; cannot be used as a file name: %2.</source>
        <translation>Le titre «&#xa0;%1&#xa0;» ne peut pas servir de nom de fichier&#xa0;: %2.</translation>
    </message>
    <message>
        <source>something that is not a folder already has that name</source>
        <translation>un élément qui n&apos;est pas un dossier porte déjà ce nom</translation>
    </message>
    <message>
        <source>it holds a NUL character</source>
        <translation>il contient un caractère NUL</translation>
    </message>
    <message>
        <source>it holds a &quot;/&quot;</source>
        <translation>il contient un «&#xa0;/&#xa0;»</translation>
    </message>
    <message>
        <source>it is too long: with &quot;.txt&quot; it takes %1 bytes, and a file name can take at most %2</source>
        <translation>il est trop long&#xa0;: avec «&#xa0;.txt&#xa0;», il occupe %1 octets, alors qu&apos;un nom de fichier ne peut en occuper que %2 au plus</translation>
    </message>
</context>
<context>
    <name>MenuBar</name>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Print Help</source>
        <translation>Imprimer l&apos;aide</translation>
    </message>
    <message>
        <source>&amp;Practice</source>
        <translation>&amp;Entraînement</translation>
    </message>
    <message>
        <source>Pause/Continue</source>
        <translation>Pause/Reprendre</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Back One Cell</source>
        <translation>Reculer d&apos;une cellule</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Forward One Cell</source>
        <translation>Avancer d&apos;une cellule</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Back One Line</source>
        <translation>Reculer d&apos;une ligne</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Forward One Line</source>
        <translation>Avancer d&apos;une ligne</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Start at Beginning</source>
        <translation>Reprendre au début</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Plus vite</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Moins vite</translation>
    </message>
    <message>
        <source>Next Chapter</source>
        <translation>Chapitre suivant</translation>
    </message>
    <message>
        <source>Previous Chapter</source>
        <translation>Chapitre précédent</translation>
    </message>
    <message>
        <source>Pace...</source>
        <translation>Cadence...</translation>
    </message>
    <message>
        <source>Reading Log...</source>
        <translation>Journal de lecture...</translation>
    </message>
    <message>
        <source>Chapters...</source>
        <translation>Chapitres...</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Rechercher...</translation>
    </message>
    <message>
        <source>Appearance...</source>
        <translation>Apparence...</translation>
    </message>
    <message>
        <source>Remember Each Book&apos;s Place</source>
        <translation>Retenir la position de chaque livre</translation>
    </message>
    <message>
        <source>Skip Gutenberg Header and Footer</source>
        <translation>Ignorer l&apos;en-tête et le pied de page Gutenberg</translation>
    </message>
    <message>
        <source>Natural Rhythm</source>
        <translation>Rythme naturel</translation>
    </message>
    <message>
        <source>Recent Books</source>
        <translation>Livres récents</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>eBooks</source>
        <translation>E-books</translation>
    </message>
    <message>
        <source>Free eBooks</source>
        <translation>E-books gratuits</translation>
    </message>
    <message>
        <source>Get eBook from eBookshelf</source>
        <translation>Ouvrir un e-book de la bibliothèque</translation>
    </message>
    <message>
        <source>Save eBook on eBookshelf</source>
        <translation>Enregistrer l&apos;e-book dans la bibliothèque</translation>
    </message>
    <message>
        <source>Check for Update</source>
        <translation>Vérifier les mises à jour</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Vérifier maintenant</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
    </message>
    <message>
        <source>Quickleaf Help</source>
        <translation>Aide de Quickleaf</translation>
    </message>
    <message>
        <source>Show Help</source>
        <translation>Afficher l&apos;aide</translation>
    </message>
    <message>
        <source>About Quickleaf</source>
        <translation>À propos de Quickleaf</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Impossible de lire le fichier %1&#xa0;:
%2.</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Impossible d&apos;écrire le fichier %1&#xa0;:
%2.</translation>
    </message>
    <message>
        <source>Cannot create folder %1:
%2.</source>
        <translation>Impossible de créer le dossier %1&#xa0;:
%2.</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c&apos;est un dossier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>%1 is not valid UTF-8 and was read as Windows-1252.</source>
        <translation>%1 n&apos;est pas en UTF-8 valide et a été lu comme du Windows-1252.</translation>
    </message>
</context>
<context>
    <name>PaceWindow</name>
    <message>
        <source>Pace</source>
        <translation>Cadence</translation>
    </message>
    <message>
        <source>Pace set:</source>
        <translation>Cadence réglée&#xa0;:</translation>
    </message>
    <message>
        <source>Achieved over the last minute:</source>
        <translation>Atteinte sur la dernière minute&#xa0;:</translation>
    </message>
    <message>
        <source>Pace set</source>
        <translation>Cadence réglée</translation>
    </message>
    <message>
        <source>Where in the book</source>
        <translation>Position dans le livre</translation>
    </message>
    <message>
        <source>Pace achieved over the last minute</source>
        <translation>Cadence atteinte sur la dernière minute</translation>
    </message>
    <message>
        <source>not reading</source>
        <translation>pas de lecture en cours</translation>
    </message>
</context>
<context>
    <name>PdfBook</name>
    <message>
        <source>No such file or directory</source>
        <translation>Aucun fichier ou dossier de ce type</translation>
    </message>
    <message>
        <source>its reader, the module quickleaf-pdf, cannot be loaded: %1</source>
        <translation>son lecteur, le module quickleaf-pdf, ne peut pas être chargé&#xa0;: %1</translation>
    </message>
    <message>
        <source>it is not a PDF that can be read</source>
        <translation>ce n&apos;est pas un PDF lisible</translation>
    </message>
    <message>
        <source>it is protected by a password</source>
        <translation>il est protégé par un mot de passe</translation>
    </message>
    <message>
        <source>it holds no text, only pictures of its pages</source>
        <translation>il ne contient pas de texte, seulement des images de ses pages</translation>
    </message>
</context>
<context>
    <name>Practice</name>
    <message>
        <source>%1 words per minute</source>
        <translation>%1 mots par minute</translation>
    </message>
    <message>
        <source>No Recent Books</source>
        <translation>Aucun livre récent</translation>
    </message>
    <message>
        <source>The book %1 is no longer there, so it has been taken off Recent Books.</source>
        <translation>Le livre %1 ne se trouve plus à son emplacement&#xa0;; il a donc été retiré des livres récents.</translation>
    </message>
</context>
<context>
    <name>PracticeSettings</name>
    <message>
        <source>the settings could not be saved</source>
        <translation>les réglages n&apos;ont pas pu être enregistrés</translation>
    </message>
</context>
<context>
    <name>PrepareCommand</name>
    <message>
        <source>it is the book being prepared</source>
        <translation>c&apos;est le livre en cours de préparation</translation>
    </message>
    <message>
        <source>Cannot write to standard output: %1.</source>
        <translation>Impossible d&apos;écrire sur la sortie standard&#xa0;: %1.</translation>
    </message>
</context>
<context>
    <name>ReadingLogWindow</name>
    <message>
        <source>%1 s</source>
        <translation>%1&#xa0;s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1&#xa0;h %2&#xa0;min</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1&#xa0;min</translation>
    </message>
    <message>
        <source>Reading Log</source>
        <translation>Journal de lecture</translation>
    </message>
    <message>
        <source>Time read</source>
        <translation>Temps de lecture</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Mots</translation>
    </message>
    <message>
        <source>Average pace</source>
        <translation>Cadence moyenne</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd&apos;hui</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>7 derniers jours</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Depuis le début</translation>
    </message>
    <message>
        <source>Minutes read</source>
        <translation>Minutes lues</translation>
    </message>
    <message>
        <source>Pace achieved (words per minute)</source>
        <translation>Cadence atteinte (mots par minute)</translation>
    </message>
    <message>
        <source>Daily goal (minutes)</source>
        <translation>Objectif quotidien (minutes)</translation>
    </message>
    <message>
        <source>Words per minute</source>
        <translation>Mots par minute</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>Pace achieved and minutes read by day</source>
        <translation>Cadence atteinte et minutes lues par jour</translation>
    </message>
    <message>
        <source>The chart cannot be shown: %1</source>
        <translation>Le graphique ne peut pas être affiché&#xa0;: %1</translation>
    </message>
    <message>
        <source>Stretches of reading</source>
        <translation>Périodes de lecture</translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation>Exporter en CSV...</translation>
    </message>
    <message>
        <source>Clear Log...</source>
        <translation>Effacer le journal...</translation>
    </message>
    <message>
        <source>Daily goal:</source>
        <translation>Objectif quotidien&#xa0;:</translation>
    </message>
    <message>
        <source>Daily goal in minutes</source>
        <translation>Objectif quotidien en minutes</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Days in a row at the goal</source>
        <translation>Jours consécutifs à l&apos;objectif</translation>
    </message>
    <message>
        <source>Goal met 1 day in a row</source>
        <translation>Objectif atteint 1 jour de suite</translation>
    </message>
    <message>
        <source>Goal met %1 days in a row</source>
        <translation>Objectif atteint %1 jours de suite</translation>
    </message>
    <message>
        <source>No reading recorded yet</source>
        <translation>Aucune lecture enregistrée pour l&apos;instant</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Exporter en CSV</translation>
    </message>
    <message>
        <source>reading log.csv</source>
        <translation>reading log.csv</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>Fichier CSV</translation>
    </message>
    <message>
        <source>It holds no stretch of reading that can be read; what it holds is deleted for good.</source>
        <translation>Il ne contient aucune période de lecture lisible&#xa0;; son contenu sera supprimé définitivement.</translation>
    </message>
    <message>
        <source>The one stretch of reading it holds is deleted for good.</source>
        <translation>La seule période de lecture qu&apos;il contient sera supprimée définitivement.</translation>
    </message>
    <message>
        <source>All %1 stretches of reading it holds are deleted for good.</source>
        <translation>Les %1 périodes de lecture qu&apos;il contient seront toutes supprimées définitivement.</translation>
    </message>
    <message>
        <source>Clear Log</source>
        <translation>Effacer le journal</translation>
    </message>
    <message>
        <source>Clear the reading log?</source>
        <translation>Effacer le journal de lecture&#xa0;?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>RecentBooks</name>
    <message>
        <source>%1 · %2 %</source>
        <translation>%1 · %2&#xa0;%</translation>
    </message>
</context>
<context>
    <name>SaveFile</name>
    <message>
        <source>Save Book File</source>
        <translation>Enregistrer le livre</translation>
    </message>
    <message>
        <source>Enter name for this book and click on &quot;Save Book File&quot; button.</source>
        <translation>Saisissez un nom pour ce livre et cliquez sur le bouton «&#xa0;Enregistrer le livre&#xa0;».</translation>
    </message>
    <message>
        <source>Title of the book</source>
        <translation>Titre du livre</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>SourceText</name>
    <message>
        <source>it is not UTF-8 text</source>
        <translation>ce n&apos;est pas du texte UTF-8</translation>
    </message>
    <message>
        <source>it is larger than 1 GiB, which no book is</source>
        <translation>il dépasse 1&#xa0;Gio, ce qu&apos;aucun livre ne fait</translation>
    </message>
</context>
<context>
    <name>StretchModel</name>
    <message>
        <source>Started</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Livre</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Mots</translation>
    </message>
    <message>
        <source>Pace set</source>
        <translation>Cadence réglée</translation>
    </message>
    <message>
        <source>Pace achieved</source>
        <translation>Cadence atteinte</translation>
    </message>
    <message>
        <source>Words per minute</source>
        <translation>Mots par minute</translation>
    </message>
</context>
<context>
    <name>Update</name>
    <message>
        <source>Version %1 is now available. (You are using version %2.) This is a free upgrade. Would you like to automatically download this update (using your web browser)?</source>
        <translation>La version %1 est maintenant disponible. (Vous utilisez la version %2.) Cette mise à niveau est gratuite. Voulez-vous télécharger automatiquement cette mise à jour (avec votre navigateur Web)&#xa0;?</translation>
    </message>
    <message>
        <source>Version %1 is now available. (You are using version %2.) This is a paid upgrade. Would you like to automatically download the trial version (using your web browser)?</source>
        <translation>La version %1 est maintenant disponible. (Vous utilisez la version %2.) Cette mise à niveau est payante. Voulez-vous télécharger automatiquement la version d&apos;essai (avec votre navigateur Web)&#xa0;?</translation>
    </message>
    <message>
        <source>There was a communication error with the website. Please try again later. (Code: %1)</source>
        <translation>Une erreur de communication avec le site Web s&apos;est produite. Veuillez réessayer plus tard. (Code&#xa0;: %1)</translation>
    </message>
</context>
<context>
    <name>WaitWindow</name>
    <message>
        <source>Text is being prepared.</source>
        <translation>Préparation du texte en cours.</translation>
    </message>
    <message>
        <source>This will not take long.</source>
        <translation>Cela ne prendra pas longtemps.</translation>
    </message>
    <message>
        <source>Working with row number</source>
        <translation>Traitement de la rangée numéro</translation>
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
        <translation>Depuis le début</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lent</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyen</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Vite</translation>
    </message>
    <message>
        <source>Very Slow</source>
        <translation>Très lent</translation>
    </message>
    <message>
        <source>Pause/Continue</source>
        <translation>Pause/Reprendre</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>Line:</source>
        <translation>Ln&#x202f;:</translation>
    </message>
    <message>
        <source>Choose New Source</source>
        <translation>Nouvelle source</translation>
    </message>
    <message>
        <source>Number of Lines:</source>
        <translation>Lignes au total&#xa0;:</translation>
    </message>
    <message>
        <source>Start with this line:</source>
        <translation>Partir de la ligne&#xa0;:</translation>
    </message>
    <message>
        <source>Scrolling</source>
        <translation>Défilement</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Last session you stopped on line:</source>
        <translation>Ligne de votre dernier arrêt&#xa0;:</translation>
    </message>
    <message>
        <source>Use Last Source</source>
        <translation>Dernière source</translation>
    </message>
    <message>
        <source>Words per Minute</source>
        <translation>Mots par minute</translation>
    </message>
    <message>
        <source>Dim Text</source>
        <translation>Atténuer le texte</translation>
    </message>
    <message>
        <source>Estimated Time To Finish</source>
        <translation>Temps restant estimé</translation>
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
        <translation>Mots par minute</translation>
    </message>
    <message>
        <source>Dim text</source>
        <translation>Atténuer le texte</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Livre</translation>
    </message>
    <message>
        <source>Prepared rows</source>
        <translation>Rangées préparées</translation>
    </message>
    <message>
        <source>Unused</source>
        <translation>Inutilisé</translation>
    </message>
    <message>
        <source>Line to start with</source>
        <translation>Ligne de départ</translation>
    </message>
    <message>
        <source>Estimated hours to finish</source>
        <translation>Heures restantes estimées</translation>
    </message>
    <message>
        <source>Estimated minutes to finish</source>
        <translation>Minutes restantes estimées</translation>
    </message>
    <message>
        <source>Current line</source>
        <translation>Ligne actuelle</translation>
    </message>
    <message>
        <source>Number of lines</source>
        <translation>Nombre de lignes</translation>
    </message>
    <message>
        <source>Line where the last session stopped</source>
        <translation>Ligne où la dernière session s&apos;est arrêtée</translation>
    </message>
    <message>
        <source>All books</source>
        <translation>Tous les livres</translation>
    </message>
    <message>
        <source>EPUB and HTML books</source>
        <translation>Livres EPUB et HTML</translation>
    </message>
    <message>
        <source>No file found</source>
        <translation>Aucun fichier trouvé</translation>
    </message>
    <message>
        <source>Select a Text file</source>
        <translation>Sélectionner un fichier texte</translation>
    </message>
    <message>
        <source>The book in view stays as it is, since it could not be stored:
%1</source>
        <translation>Le livre affiché reste tel quel, car il n&apos;a pas pu être enregistré&#xa0;:
%1</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Aucun fichier ou dossier de ce type</translation>
    </message>
    <message>
        <source>Working with row number</source>
        <translation>Traitement de la rangée numéro</translation>
    </message>
    <message>
        <source>Almost finished!</source>
        <translation>Presque terminé&#xa0;!</translation>
    </message>
</context>
<context>
    <name>selfTest</name>
    <message>
        <source>Self Test</source>
        <translation>Autotest</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version&#xa0;:</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Vérifier les mises à jour</translation>
    </message>
</context>
<context>
    <name>updateWindow</name>
    <message>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Recherche de mises à jour...</translation>
    </message>
    <message>
        <source>Checking for updates</source>
        <translation>Recherche de mises à jour</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>This version is current.</source>
        <translation>Cette version est à jour.</translation>
    </message>
    <message>
        <source>You are using the current version. No update is available.</source>
        <translation>Vous utilisez la version actuelle. Aucune mise à jour n&apos;est disponible.</translation>
    </message>
    <message>
        <source>New version available!</source>
        <translation>Nouvelle version disponible&#xa0;!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Go to Website</source>
        <translation>Aller sur le site Web</translation>
    </message>
</context>
</TS>
