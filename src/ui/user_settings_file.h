#pragma once
#include <string>

#include "ui/xml_base.h"

// A per-user settings file under "/Settings/User/" of the data root. Each file holds one
// settings element per character (or one shared by all) whose attribute "edition" names the
// layout of its options: a file written by another edition is deleted rather than
// misread, and the window keeps its defaults.
class UserSettingsFile : public XMLBase {
public:
    // `edition` 0 means the file carries none.
    UserSettingsFile(const char* fileName, const char* rootName, int edition);

    // The data root followed by "/Settings/User/" and the file name.
    static std::string PathOf(const char* fileName);

    // Loads the file and answers the settings element below the root when its edition
    // matches; null when the file, the root or the element is missing. A file whose element
    // carries another edition is deleted and null answered.
    TiXmlElement* OpenForReading(const char* elementName);

    // Makes sure the folder exists, loads the file or builds a new document (declaration,
    // "this is <root>" comment, root element), finds or creates the settings element and
    // stamps the edition. The caller sets the options on the answer and then calls Save. A
    // damaged file that would not read back as saved is built anew too.
    TiXmlElement* OpenForWriting(const char* elementName);

    // For a file of elements in a list rather than one per character: the root element, when
    // the file loads and its root carries the root's name; null otherwise.
    TiXmlElement* OpenRootForReading();
    // The same for writing: makes sure the folder exists, and a file that does not load, would
    // not read back as saved or whose root is another is started anew (declaration, comment,
    // root element).
    TiXmlElement* OpenRootForWriting();

private:
    // Loads the file to be written back: a file whose damage TinyXML would not read back as it
    // writes it is logged and answered as not loaded, so that the caller starts it anew rather
    // than lose what it adds behind the damage.
    bool LoadForWriting();
    void MakeFolder();
    TiXmlElement* StartDocument();

    std::string path_;
    std::string rootName_;
    int edition_;
};
