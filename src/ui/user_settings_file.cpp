/*
 * Reads and writes per-user XML settings files, keeping one loaded document in the base class. The
 * reading calls answer an element or null and leave the defaults to the caller; the writing calls
 * make the folder and fall back to a fresh document. The answered elements belong to that
 * document, so they are valid only until it is loaded or replaced again.
 */
#include "ui/user_settings_file.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win/data_file.h"
#include "sbase/data_root.h"
#include "sbase/log.h"

UserSettingsFile::UserSettingsFile(const char* fileName, const char* rootName, int edition)
    : path_(PathOf(fileName)), rootName_(rootName ? rootName : ""), edition_(edition) {}

std::string UserSettingsFile::PathOf(const char* fileName) {
    return sbase::GetLocalizationRoot() + "/Settings/User/" + (fileName ? fileName : "");
}

TiXmlElement* UserSettingsFile::OpenForReading(const char* elementName) {
    if (!Load(path_.c_str())) return nullptr;
    TiXmlElement* root = RootElement();
    if (!root || !elementName) return nullptr;
    TiXmlElement* settings = root->FirstChildElement(elementName);
    // Edition 0 accepts any element. Otherwise a missing attribute counts as a mismatch, and so
    // does text without a number, since atoi gives 0 and edition_ is not 0 here.
    if (!settings || edition_ == 0) return settings;
    const char* edition = settings->Attribute("edition");
    if (edition && std::atoi(edition) == edition_) return settings;
    // Loaded for this edition's defaults to be written later, not for its stale contents.
    document_ = TiXmlDocument();
    std::remove(platform::ResolveDataPath(path_).c_str());
    return nullptr;
}

bool UserSettingsFile::LoadForWriting() {
    if (!Load(path_.c_str())) return false;
    if (ReadsBackAsSaved()) return true;
    sbase::LogMsg("%s would not read back as saved and is started anew", path_.c_str());
    return false;
}

void UserSettingsFile::MakeFolder() {
    std::string settingsFolder = sbase::GetLocalizationRoot() + "/Settings";
    platform::CreateDirectoryPath(platform::ResolveDataPath(settingsFolder));
    platform::CreateDirectoryPath(platform::ResolveDataPath(settingsFolder + "/User"));
}

TiXmlElement* UserSettingsFile::StartDocument() {
    document_ = TiXmlDocument();
    document_.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    document_.LinkEndChild(new TiXmlComment(("this is " + rootName_).c_str()));
    // LinkEndChild takes ownership of each new node, so nothing is deleted here. The declaration
    // is linked first because XML allows nothing before it.
    return document_.LinkEndChild(new TiXmlElement(rootName_.c_str()))->ToElement();
}

TiXmlElement* UserSettingsFile::OpenForWriting(const char* elementName) {
    MakeFolder();
    TiXmlElement* root = LoadForWriting() ? RootElement() : nullptr;
    if (!root) root = StartDocument();
    if (!elementName) return nullptr;
    TiXmlElement* settings = root->FirstChildElement(elementName);
    if (!settings) settings = root->LinkEndChild(new TiXmlElement(elementName))->ToElement();
    // An element found with another edition is stamped as well; its old attributes stay until the
    // caller overwrites them.
    if (edition_ != 0) settings->SetAttribute("edition", edition_);
    return settings;
}

TiXmlElement* UserSettingsFile::OpenRootForReading() {
    TiXmlElement* root = Load(path_.c_str()) ? RootElement() : nullptr;
    return root && root->ValueStr() == rootName_ ? root : nullptr;
}

TiXmlElement* UserSettingsFile::OpenRootForWriting() {
    MakeFolder();
    TiXmlElement* root = LoadForWriting() ? RootElement() : nullptr;
    return root && root->ValueStr() == rootName_ ? root : StartDocument();
}
