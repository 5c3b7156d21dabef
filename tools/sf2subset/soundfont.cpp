// Reads and writes the RIFF form of a SoundFont 2: the INFO list kept whole, the sample data,
// and the nine record lists of pdta.
#include "soundfont.h"

#include "files/byte_order.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace sf2subset {
namespace {

using orvo_files::ByteReader;

// Converts between a soundfont file's bytes and the record lists in SoundFont. Reading splits the
// RIFF form into chunks, copies INFO and the sample points, decodes each pdta list through a Read
// overload for its record type, and then validates the indices that tie the lists together.
// Writing runs the matching Write overloads and wraps the results in chunks from the inside out.
// Each Read and Write pair must handle the same fields in the same order, since that order is the
// file layout.
std::string FourCC(std::span<const std::uint8_t> id)
{
    return std::string(reinterpret_cast<const char*>(id.data()), 4);
}

// `body` is a view into the bytes being read, not a copy, so those bytes must outlive the chunk.
struct Chunk {
    std::string id;
    std::span<const std::uint8_t> body;
};

// The chunks of a RIFF list's body, each padded to an even length.
std::vector<Chunk> ReadChunks(std::span<const std::uint8_t> bytes, const std::string& where)
{
    std::vector<Chunk> chunks;
    ByteReader reader(bytes);
    while (!reader.AtEnd()) {
        auto id = reader.ReadBytes(4);
        std::uint32_t size = 0;
        if (!id || !reader.ReadLe32(size))
            throw FormatError(where + ": a chunk header is cut short");
        auto body = reader.ReadBytes(size);
        if (!body)
            throw FormatError(where + ": chunk " + FourCC(*id) + " runs past its list");
        chunks.push_back({FourCC(*id), *body});
        // The pad byte is not counted in the chunk's size. A last chunk of odd length without its
        // pad is accepted.
        if (size % 2 != 0 && !reader.AtEnd())
            reader.Skip(1);
    }
    return chunks;
}

// The body of the LIST chunk of `type` among `chunks`.
std::span<const std::uint8_t> FindList(const std::vector<Chunk>& chunks, const char* type)
{
    // The first list of the type wins. The span returned starts after the 4-byte type, so it can
    // go straight to ReadChunks.
    for (const Chunk& chunk : chunks)
        if (chunk.id == "LIST" && chunk.body.size() >= 4 && FourCC(chunk.body.first(4)) == type)
            return chunk.body.subspan(4);
    throw FormatError(std::string("no ") + type + " list");
}

std::optional<std::span<const std::uint8_t>> FindChunk(const std::vector<Chunk>& chunks, const char* id)
{
    for (const Chunk& chunk : chunks)
        if (chunk.id == id)
            return chunk.body;
    return std::nullopt;
}

// Uses the bytes unchecked: ReadRecords has already made sure the body holds whole records.
void ReadName(ByteReader& reader, Name& name)
{
    auto bytes = reader.ReadBytes(name.size());
    std::memcpy(name.data(), bytes->data(), name.size());
}

// Field readers: the caller has checked that the whole record is there.
std::uint16_t U16(ByteReader& r)
{
    std::uint16_t v = 0;
    r.ReadLe16(v);
    return v;
}
std::uint32_t U32(ByteReader& r)
{
    std::uint32_t v = 0;
    r.ReadLe32(v);
    return v;
}
std::uint8_t U8(ByteReader& r)
{
    std::uint8_t v = 0;
    r.Read(v);
    return v;
}

// Each field is read in its own statement because every call advances the reader; reads joined in
// one expression could run in another order.
void Read(ByteReader& r, PresetHeader& p)
{
    ReadName(r, p.name);
    p.program = U16(r);
    p.bank = U16(r);
    p.firstZone = U16(r);
    p.library = U32(r);
    p.genre = U32(r);
    p.morphology = U32(r);
}
void Read(ByteReader& r, Zone& z)
{
    z.firstGenerator = U16(r);
    z.firstModulator = U16(r);
}
void Read(ByteReader& r, Modulator& m)
{
    m.source = U16(r);
    m.destination = U16(r);
    // Reinterprets the 16 bits as signed, so 0xFFFF becomes -1.
    m.amount = std::int16_t(U16(r));
    m.amountSource = U16(r);
    m.transform = U16(r);
}
void Read(ByteReader& r, Generator& g)
{
    // The amount stays as raw unsigned bits. What it means depends on the operator; for instrument
    // and sample generators it is an index, which CheckIndices tests.
    g.oper = U16(r);
    g.amount = U16(r);
}
void Read(ByteReader& r, InstrumentHeader& i)
{
    ReadName(r, i.name);
    i.firstZone = U16(r);
}
void Read(ByteReader& r, SampleHeader& s)
{
    ReadName(r, s.name);
    s.start = U32(r);
    s.end = U32(r);
    s.loopStart = U32(r);
    s.loopEnd = U32(r);
    s.sampleRate = U32(r);
    s.originalKey = U8(r);
    // A signed byte: 0xFE is read as -2.
    s.correction = std::int8_t(U8(r));
    s.link = U16(r);
    s.type = U16(r);
}

// The chunk's size alone gives the record count: with 4-byte records, 12 bytes make three, the
// last being the terminal one, while 10 bytes are refused. The template picks the Read overload by
// record type.
template <typename Record> std::vector<Record> ReadRecords(const std::vector<Chunk>& pdta, const char* id)
{
    auto body = FindChunk(pdta, id);
    if (!body)
        throw FormatError(std::string("no ") + id + " chunk");
    // Every list holds at least its terminal record.
    if (body->size() % Record::kSize != 0 || body->empty())
        throw FormatError(std::string(id) + ": " + std::to_string(body->size()) + " bytes is no whole number of " +
                          std::to_string(Record::kSize) + "-byte records");
    std::vector<Record> records(body->size() / Record::kSize);
    ByteReader reader(*body);
    for (Record& record : records)
        Read(reader, record);
    return records;
}

// Each record's first index into the next list must not run backwards, nor past that
// list's terminal record.
template <typename Record, typename Field>
void CheckRanges(const std::vector<Record>& records, Field field, std::size_t targets, const char* id)
{
    // A record's items run from its own first index up to the next record's, so a falling index
    // would give a negative count. With 6 targets, 0, 2, 5 passes, since 5 is the terminal record,
    // while a 6 is refused. The terminal record itself is checked too, as it closes the last real
    // range.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::size_t first = records[i].*field;
        if (first >= targets || (i > 0 && first < records[i - 1].*field))
            throw FormatError(std::string(id) + " record " + std::to_string(i) + " points outside its list");
    }
}

void CheckIndices(const std::vector<Generator>& generators, std::uint16_t oper, std::size_t targets, const char* id)
{
    // Stops before the terminal generator. The index may not name the target list's terminal
    // record either: with 4 sample headers, 2 is the highest accepted. Adding 1u widens the 16-bit
    // amount, so 65535 becomes 65536 and does not wrap to 0.
    for (std::size_t i = 0; i + 1 < generators.size(); ++i)
        if (generators[i].oper == oper && generators[i].amount + 1u >= targets)
            throw FormatError(std::string(id) + " record " + std::to_string(i) + " names a missing one");
}

// Runs after all nine lists are loaded, because each check needs the size of another list. Code
// that later walks from presets to zones, generators and samples can then index without testing
// again.
void Validate(const SoundFont& f)
{
    CheckRanges(f.presets, &PresetHeader::firstZone, f.presetZones.size(), "phdr");
    CheckRanges(f.presetZones, &Zone::firstGenerator, f.presetGenerators.size(), "pbag");
    CheckRanges(f.presetZones, &Zone::firstModulator, f.presetModulators.size(), "pbag");
    CheckRanges(f.instruments, &InstrumentHeader::firstZone, f.instrumentZones.size(), "inst");
    CheckRanges(f.instrumentZones, &Zone::firstGenerator, f.instrumentGenerators.size(), "ibag");
    CheckRanges(f.instrumentZones, &Zone::firstModulator, f.instrumentModulators.size(), "ibag");
    CheckIndices(f.presetGenerators, Generator::kInstrument, f.instruments.size(), "pgen");
    CheckIndices(f.instrumentGenerators, Generator::kSampleId, f.sampleHeaders.size(), "igen");
    for (std::size_t i = 0; i + 1 < f.sampleHeaders.size(); ++i) {
        const SampleHeader& s = f.sampleHeaders[i];
        // A ROM sample's positions refer to a sound chip's memory, not to this file's sample data,
        // so they cannot be compared with it.
        if (s.type & SampleHeader::kRomFlag)
            continue;
        // `end` is one past the last point, so it may equal the number of points.
        if (s.start > s.end || s.end > f.samples.size() || s.link + 1u >= f.sampleHeaders.size())
            throw FormatError("shdr record " + std::to_string(i) + " lies outside the sample data");
    }
}

// ---- writing ---------------------------------------------------------------------------------

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& out, const Name& name)
{
    out.insert(out.end(), name.begin(), name.end());
}
void Put16(Bytes& out, std::uint32_t v)
{
    orvo_files::AppendLe16(out, v);
}
void Put32(Bytes& out, std::uint32_t v)
{
    orvo_files::AppendLe32(out, v);
}

// Mirrors the Read overload field by field; a field added to one must be added at the same place
// in the other, and to the record's kSize.
void Write(Bytes& o, const PresetHeader& p)
{
    Put(o, p.name);
    Put16(o, p.program);
    Put16(o, p.bank);
    Put16(o, p.firstZone);
    Put32(o, p.library);
    Put32(o, p.genre);
    Put32(o, p.morphology);
}
void Write(Bytes& o, const Zone& z)
{
    Put16(o, z.firstGenerator);
    Put16(o, z.firstModulator);
}
void Write(Bytes& o, const Modulator& m)
{
    Put16(o, m.source);
    Put16(o, m.destination);
    // Narrowed to 16 unsigned bits first, because Put16 takes a 32-bit value and a negative amount
    // would be sign-extended on the way: -1 goes in as 0xFFFF.
    Put16(o, std::uint16_t(m.amount));
    Put16(o, m.amountSource);
    Put16(o, m.transform);
}
void Write(Bytes& o, const Generator& g)
{
    Put16(o, g.oper);
    Put16(o, g.amount);
}
void Write(Bytes& o, const InstrumentHeader& i)
{
    Put(o, i.name);
    Put16(o, i.firstZone);
}
void Write(Bytes& o, const SampleHeader& s)
{
    Put(o, s.name);
    Put32(o, s.start);
    Put32(o, s.end);
    Put32(o, s.loopStart);
    Put32(o, s.loopEnd);
    Put32(o, s.sampleRate);
    o.push_back(s.originalKey);
    o.push_back(std::uint8_t(s.correction));
    Put16(o, s.link);
    Put16(o, s.type);
}

// The size field leaves out the pad byte: a 3-byte body is written with size 3 but takes 12 bytes,
// 8 of header, 3 of body and 1 of padding. `id` must have at least four characters.
void PutChunk(Bytes& out, const char* id, const Bytes& body)
{
    out.insert(out.end(), id, id + 4);
    Put32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0)
        out.push_back(0);
}

// The type is part of the body, so the size PutChunk writes for a list or the RIFF form includes
// these 4 bytes.
Bytes ListBody(const char* type, const Bytes& chunks)
{
    Bytes body(type, type + 4);
    body.insert(body.end(), chunks.begin(), chunks.end());
    return body;
}

// The records are written as they stand, terminal record included, so the list passed in must
// already end with one.
template <typename Record> void PutRecords(Bytes& out, const char* id, const std::vector<Record>& records)
{
    Bytes body;
    body.reserve(records.size() * Record::kSize);
    for (const Record& record : records)
        Write(body, record);
    PutChunk(out, id, body);
}

} // namespace

SoundFont ReadSoundFont(std::span<const std::uint8_t> bytes)
{
    ByteReader reader(bytes);
    auto riff = reader.ReadBytes(4);
    std::uint32_t size = 0;
    auto form = riff && reader.ReadLe32(size) ? reader.ReadBytes(4) : std::nullopt;
    if (!form || FourCC(*riff) != "RIFF" || FourCC(*form) != "sfbk")
        throw FormatError("not a RIFF sfbk file");
    // The RIFF size counts the 4-byte form type, which has been read already. Testing for less
    // than 4 first keeps the subtraction from wrapping. Bytes after the form are ignored.
    if (size < 4 || size - 4 > reader.Remaining())
        throw FormatError("the RIFF form runs past the end of the file");
    const std::vector<Chunk> top = ReadChunks(*reader.ReadBytes(size - 4), "sfbk");

    SoundFont font;
    const auto info = FindList(top, "INFO");
    // Kept as raw chunk bytes without the "INFO" type, which ListBody puts back on writing.
    font.info.assign(info.begin(), info.end());

    const std::vector<Chunk> sdta = ReadChunks(FindList(top, "sdta"), "sdta");
    // A font without this chunk keeps an empty sample list; Validate then refuses any sample
    // outside ROM whose end is above 0.
    if (auto smpl = FindChunk(sdta, "smpl")) {
        // Two bytes make a point, so an odd last byte is dropped.
        font.samples.resize(smpl->size() / 2);
        for (std::size_t i = 0; i < font.samples.size(); ++i)
            font.samples[i] = std::int16_t(orvo_files::LoadLe16(smpl->data() + 2 * i));
        // A 24-bit part that does not match the 16-bit one is to be ignored, says the format.
        if (auto sm24 = FindChunk(sdta, "sm24");
            sm24 && sm24->size() >= font.samples.size() && sm24->size() <= font.samples.size() + 1)
            font.extra.assign(sm24->begin(), sm24->begin() + std::ptrdiff_t(font.samples.size()));
    }

    const std::vector<Chunk> pdta = ReadChunks(FindList(top, "pdta"), "pdta");
    font.presets = ReadRecords<PresetHeader>(pdta, "phdr");
    font.presetZones = ReadRecords<Zone>(pdta, "pbag");
    font.presetModulators = ReadRecords<Modulator>(pdta, "pmod");
    font.presetGenerators = ReadRecords<Generator>(pdta, "pgen");
    font.instruments = ReadRecords<InstrumentHeader>(pdta, "inst");
    font.instrumentZones = ReadRecords<Zone>(pdta, "ibag");
    font.instrumentModulators = ReadRecords<Modulator>(pdta, "imod");
    font.instrumentGenerators = ReadRecords<Generator>(pdta, "igen");
    font.sampleHeaders = ReadRecords<SampleHeader>(pdta, "shdr");
    Validate(font);
    return font;
}

// Builds the innermost chunks first, because each header needs the finished size of its body.
std::vector<std::uint8_t> WriteSoundFont(const SoundFont& font)
{
    Bytes sdta;
    Bytes smpl;
    smpl.reserve(font.samples.size() * 2);
    for (std::int16_t point : font.samples)
        Put16(smpl, std::uint16_t(point));
    // Written even when there are no points, and before sm24, because SampleChunk in the packer
    // expects smpl to be the first chunk of sdta.
    PutChunk(sdta, "smpl", smpl);
    // Holds one byte for each point, so its length can be odd; PutChunk adds the pad.
    if (!font.extra.empty())
        PutChunk(sdta, "sm24", font.extra);

    Bytes pdta;
    // The nine lists go out in the order the SoundFont format fixes. Reading here finds them by
    // id, but other readers may depend on the order.
    PutRecords(pdta, "phdr", font.presets);
    PutRecords(pdta, "pbag", font.presetZones);
    PutRecords(pdta, "pmod", font.presetModulators);
    PutRecords(pdta, "pgen", font.presetGenerators);
    PutRecords(pdta, "inst", font.instruments);
    PutRecords(pdta, "ibag", font.instrumentZones);
    PutRecords(pdta, "imod", font.instrumentModulators);
    PutRecords(pdta, "igen", font.instrumentGenerators);
    PutRecords(pdta, "shdr", font.sampleHeaders);

    Bytes lists;
    // INFO must come first and sdta second, since the packer computes the position of the sample
    // data from that layout.
    PutChunk(lists, "LIST", ListBody("INFO", font.info));
    PutChunk(lists, "LIST", ListBody("sdta", sdta));
    PutChunk(lists, "LIST", ListBody("pdta", pdta));
    Bytes file;
    PutChunk(file, "RIFF", ListBody("sfbk", lists));
    return file;
}

} // namespace sf2subset
