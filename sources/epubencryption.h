#pragma once

#include <QByteArray>
#include <QStringList>

// What an EPUB book's META-INF/encryption.xml says of its files. Shops that sell books with
// DRM encrypt their chapters and list them there; books without DRM list there only the
// fonts they obfuscate, which a reader of the text never needs.
namespace sources {

// The addresses, as written (relative to the archive's root, percent-encoded), of the files
// `encryptionXml` lists as encrypted other than by font obfuscation, in its order. What is
// not well-formed XML gives what was read before the fault.
QStringList encryptedFiles(const QByteArray &encryptionXml);

} // namespace sources
