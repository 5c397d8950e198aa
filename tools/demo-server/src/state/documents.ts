// What a file upload may be, as every document form checks it.

export const MAX_FILE_BYTES = 20 * 1024 * 1024;

export const NO_FILE_TEXT = "Attach the file in the form field \"file\".";

export const EMPTY_FILE_TEXT = "The file is empty.";

export const TOO_BIG_TEXT = "The file is over the 20 MB limit.";
