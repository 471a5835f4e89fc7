"""A project's store read through the store library's C exports, for checks
that look at what the programs wrote from outside them."""
import ctypes


def load(lib_path):
    """The store library at lib_path with the argument types of the exports used here."""
    lib = ctypes.CDLL(lib_path)
    lib.OpenCIO.argtypes = [ctypes.c_char_p]
    lib.ReadRecordByKey.argtypes = [ctypes.c_char_p, ctypes.c_void_p, ctypes.POINTER(ctypes.c_int)]
    lib.GetRecordLength.argtypes = [ctypes.c_char_p]
    return lib


def read_record(lib, key):
    """The bytes of the record stored under key (bytes), None when there is none."""
    length = lib.GetRecordLength(key)
    if length < 0:
        return None
    buf = ctypes.create_string_buffer(length + 1)
    got = ctypes.c_int(0)
    if lib.ReadRecordByKey(key, buf, ctypes.byref(got)) != 1:
        return None
    return buf.raw[: got.value]


def records(lib, path):
    """Every record of the store file at path, by key; None when it does not open."""
    if lib.OpenCIO(path.encode()) != 1:
        return None
    try:
        lib.KeySearch.argtypes = [ctypes.c_char_p]
        lib.KeyNext.argtypes = [ctypes.c_char_p]
        out = {}
        key = ctypes.create_string_buffer(b"*", 64)
        found = lib.KeySearch(key)
        while found == 1:
            name = key.value
            out[name] = read_record(lib, name)
            found = lib.KeyNext(key)
        return out
    finally:
        lib.CloseCIO()
