// The loader: search directory, object descriptions, and standard MIDI files into segments.
#include "platform/dmusic/loader.h"

#include "platform/dmusic/host_path.h"
#include "platform/dmusic/midi_file.h"
#include "platform/dmusic/query_interface.h"
#include "platform/dmusic/segment.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

namespace platform::dmusic {
namespace {

// A path handed to SetSearchDirectory has no size; this bounds the search for its end.
constexpr std::size_t kMaxPathChars = 32768;

// Uses the error-code forms of the filesystem calls, so a missing or unreadable path ends as an
// empty optional and not as an exception. An empty file is a success with no bytes; the MIDI
// reader then turns it down.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    // The size is checked before the buffer is allocated. A file of exactly kMaxFileBytes still
    // passes.
    if (error || size > Loader::kMaxFileBytes)
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Also fails when the file could not be opened or has become shorter since it was measured.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return std::nullopt;
    return bytes;
}

// Plain text joining: "music" and "music/" both give "music/a.mid". A name that begins with a
// slash is still put below the directory.
std::string JoinPath(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + '/' + name;
}

} // namespace

HRESULT Loader::QueryInterface(REFIID riid, void** object)
{
    return AnswerInterface<IDirectMusicLoader>(this, IID_IDirectMusicLoader, riid, object);
}

// The member is assigned only after every check has passed, so a refused call leaves the earlier
// directory in force.
HRESULT Loader::SetSearchDirectory(REFGUID objectClass, const WCHAR* path, BOOL)
{
    // No objects are cached, so there is nothing for fClear to clear.
    if (!(objectClass == GUID_DirectMusicAllTypes) && !(objectClass == CLSID_DirectMusicSegment))
        return E_INVALIDARG;
    if (!path)
        return E_POINTER;
    std::optional<std::u16string_view> text = TerminatedText(path, kMaxPathChars);
    if (!text)
        return E_INVALIDARG;
    std::string directory = HostPath(*text);
    std::error_code error;
    // An empty path skips this test because it selects the current directory.
    if (!directory.empty() && !std::filesystem::is_directory(directory, error))
        return DMUS_E_LOADER_BADPATH;
    // Compares text, not places: "music" and "music/" count as different directories.
    if (directory == searchDirectory_)
        return S_FALSE;
    searchDirectory_ = std::move(directory);
    return S_OK;
}

// Checks the request, gathers the bytes from memory or a file, and parses them into a song the new
// segment shares. When both source flags are set, memory wins and the file name is not looked at.
HRESULT Loader::GetObject(DMUS_OBJECTDESC* description, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!description)
        return E_POINTER;
    if (description->dwSize != sizeof(DMUS_OBJECTDESC))
        return E_INVALIDARG;
    if (!(description->dwValidData & DMUS_OBJ_CLASS))
        return DMUS_E_LOADER_NOCLASSID;
    if (!(description->guidClass == CLSID_DirectMusicSegment))
        return DMUS_E_LOADER_FORMATNOTSUPPORTED; // segments are all this loader makes
    if (!(riid == IID_IDirectMusicSegment))
        return E_NOINTERFACE;

    // Declared outside the branches because `bytes` only views it and is still read by the parser
    // below.
    std::vector<std::uint8_t> fileBytes;
    std::span<const std::uint8_t> bytes;
    if (description->dwValidData & DMUS_OBJ_MEMORY) {
        // A negative length would turn into a huge size in the cast below.
        if (!description->pbMemData || description->llMemLength < 0)
            return E_INVALIDARG;
        bytes = {description->pbMemData, std::size_t(description->llMemLength)};
    } else if (description->dwValidData & DMUS_OBJ_FILENAME) {
        std::optional<std::u16string_view> name = TerminatedText(description->wszFileName, DMUS_MAX_FILENAME);
        if (!name)
            return E_INVALIDARG;
        if (name->empty())
            return DMUS_E_LOADER_NOFILENAME;
        std::string path = HostPath(*name);
        if (!(description->dwValidData & DMUS_OBJ_FULLPATH))
            path = JoinPath(searchDirectory_, path);
        std::optional<std::vector<std::uint8_t>> read = ReadWholeFile(path);
        if (!read)
            return DMUS_E_LOADER_FAILEDOPEN;
        fileBytes = std::move(*read);
        bytes = fileBytes;
    } else {
        return DMUS_E_LOADER_NOFILENAME;
    }

    // The song holds its own copies of the data, so neither the caller's memory nor fileBytes has
    // to outlive this call.
    std::optional<MidiSong> song = ReadStandardMidiFile(bytes);
    if (!song)
        return DMUS_E_UNSUPPORTED_STREAM;
    *object = static_cast<IDirectMusicSegment*>(new Segment(std::make_shared<const MidiSong>(std::move(*song))));
    return S_OK;
}

} // namespace platform::dmusic
