/* Loads libZirkoVXImport.so by file name and calls its conversion exports from C, with the
 * buffer sizes the main program uses: 500 bytes for an archive entry, 1000 for a recording path. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Loads the library at run time, looks up its four exports by name and compares what they return
   and write with the samples under VELODAT_TEST_DATA. A failed CHECK is counted and the run goes
   on, so one run can report several; main gives up early where the library or its symbols are not
   as expected, and the count decides the exit status. The steps build on each other: a length
   query sizes the next buffer, and a recording is copied into a fresh folder before it is
   converted there. */
typedef int32_t (*GetVersionFn)(void);
typedef int32_t (*GetVXListFn)(int32_t, const char*, char*);
typedef int32_t (*GetVXFileFromRawDataFn)(const char*, char*);
typedef int32_t (*ConvertVXFileToTxtFileFn)(const char*, const char*, int32_t);

static int failures = 0;
/* The condition is evaluated exactly once, which matters because calls with effects, such as
   fwrite and rmdir, stand inside it. */
#define CHECK(cond)                                                          \
    do {                                                                     \
        if (!(cond)) {                                                       \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                      \
        }                                                                    \
    } while (0)

/* The caller frees the result. If the file cannot be opened, the result is NULL and *size stays as
   it was, so callers set it to 0 first; a short read gives -1. */
static char* readAll(const char* path, long* size) {
    FILE* f = fopen(path, "rb");
    if (!f) return NULL;
    fseek(f, 0, SEEK_END);
    *size = ftell(f);
    fseek(f, 0, SEEK_SET);
    /* The extra byte holds the terminator, which *size does not count. */
    char* data = malloc((size_t)*size + 1);
    if (fread(data, 1, (size_t)*size, f) != (size_t)*size) *size = -1;
    data[*size < 0 ? 0 : *size] = '\0';
    fclose(f);
    return data;
}

static int sameFiles(const char* a, const char* b) {
    long na = 0, nb = 0;
    char* da = readAll(a, &na);
    char* db = readAll(b, &nb);
    /* Pointers and lengths are tested before memcmp, so a missing file makes the two differ
       instead of passing NULL on. */
    int same = da && db && na == nb && memcmp(da, db, (size_t)na) == 0;
    free(da);
    free(db);
    return same;
}

static void copyFile(const char* from, const char* to) {
    long n = 0;
    char* data = readAll(from, &n);
    FILE* f = fopen(to, "wb");
    CHECK(data && f && fwrite(data, 1, (size_t)n, f) == (size_t)n);
    if (f) fclose(f);
    free(data);
}

int main(void) {
    /* RTLD_NOW resolves the library's undefined functions here, so a missing one shows up in
       dlerror and not in the middle of a later check. */
    void* lib = dlopen(VXIMPORT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "cannot load %s: %s\n", VXIMPORT_LIBRARY, dlerror());
        return 1;
    }
    GetVersionFn getVersion = (GetVersionFn)dlsym(lib, "GetVersion");
    GetVXListFn getList = (GetVXListFn)dlsym(lib, "GetVXList");
    GetVXFileFromRawDataFn fromRaw = (GetVXFileFromRawDataFn)dlsym(lib, "GetVXFileFromRawData");
    ConvertVXFileToTxtFileFn convert = (ConvertVXFileToTxtFileFn)dlsym(lib, "ConvertVXFileToTxtFile");
    CHECK(getVersion && getList && fromRaw && convert);
    /* The string is the mangled name including the parameter type, so it has to follow any change
       to that signature. */
    CHECK(dlsym(lib, "_ZN2vd2vx16convertRecordingERKNS0_11VxRecordingE") == NULL); /* core stays inside */
    /* Going on would call through a null pointer if an export was not found. */
    if (failures) return 1;

    CHECK(getVersion() == 102);

    /* The tour list: length first, then the text into a buffer of length + 1. */
    const char* archive = VELODAT_TEST_DATA "/vx/sample.daz";
    const char* expected =
        "VX2007_ 51207_003.dat\t05.12.2007\t10:00:00\t00:00:50\t22\t191\t1\r\n"
        "VX2007_ 51207_010.dat\t05.12.2007\t11:30:00\t00:01:00\t50\t-16\t2\r\n";
    int32_t length = getList(0, archive, NULL);
    CHECK(length == (int32_t)strlen(expected));
    /* The fill with 'x' keeps a stray zero byte from standing in for the terminator the library
       has to write. */
    char* list = malloc((size_t)length + 1);
    memset(list, 'x', (size_t)length + 1);
    CHECK(getList(length, archive, list) == length);
    CHECK(strcmp(list, expected) == 0);
    char small[11];
    memset(small, 'x', sizeof small);
    /* The full length comes back even when the text is cut, so a caller can tell that 10 was too
       small. */
    CHECK(getList(10, archive, small) == length); /* at most 10 characters and a terminator */
    CHECK(memcmp(small, expected, 10) == 0 && small[10] == '\0');
    char untouched[4] = "abc";
    /* With length 0 not even a terminator is written, although the buffer is not NULL. */
    CHECK(getList(0, archive, untouched) == length && strcmp(untouched, "abc") == 0);
    CHECK(getList(0, VELODAT_TEST_DATA "/vx/missing.daz", NULL) == 0);
    free(list);

    /* One entry converted into a temporary folder; the caller deletes the folder. */
    char entry[500];
    memset(entry, 'x', sizeof entry);
    /* The buffer is input and output: the entry's name goes in, the path of the text file comes
       out. The name ends at index 21, so a longer path without its own terminator would run on
       into the 'x' fill. */
    strcpy(entry, "VX2007_ 51207_003.dat");
    CHECK(fromRaw(archive, entry) == 32);
    CHECK(strlen(entry) <= 260);
    CHECK(sameFiles(entry, VELODAT_TEST_DATA "/vx/sample.txt"));
    char* slash = strrchr(entry, '/');
    CHECK(slash != NULL);
    if (slash) {
        /* The file goes first, while the buffer still holds its full path; rmdir then succeeds
           only on an empty folder. */
        unlink(entry);
        *slash = '\0';
        CHECK(rmdir(entry) == 0); /* nothing else was left in it */
    }
    strcpy(entry, "VX2007_ 51207_004.dat"); /* its header cannot be read */
    CHECK(fromRaw(archive, entry) != 32);
    /* Without the leading "../" this is the entry that converted above, so the prefix alone must
       make the call fail. */
    strcpy(entry, "../VX2007_ 51207_003.dat");
    CHECK(fromRaw(archive, entry) != 32);

    /* A loose recording converted beside itself. */
    char folder[] = "/tmp/vximport_abi_test.XXXXXX";
    /* mkdtemp writes the chosen name over the X's, so folder has to be a writable array. */
    CHECK(mkdtemp(folder) != NULL);
    char path[1000];
    snprintf(path, sizeof path, "%s/VX2007_ 51207_003.dat", folder);
    copyFile(VELODAT_TEST_DATA "/vx/sample.dat", path);
    CHECK(convert(path, "", 1) == 32);
    char text[1000];
    snprintf(text, sizeof text, "%s/VX2007_ 51207_003.txt", folder);
    CHECK(sameFiles(text, VELODAT_TEST_DATA "/vx/sample.txt"));
    /* The text has to go before the second convert, or the access check below would find the old
       one. */
    unlink(text);
    unlink(path);
    CHECK(convert(path, "", 1) != 32); /* no file: nothing written, no success */
    CHECK(access(text, F_OK) != 0);
    rmdir(folder);

    dlclose(lib);
    if (failures) fprintf(stderr, "%d checks failed\n", failures);
    return failures ? 1 : 0;
}
