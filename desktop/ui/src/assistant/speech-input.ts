// Speech recognition where the webview offers it (WebKitGTK does not: the
// control is then hidden).

export interface RecognitionResultLike {
  0: { transcript: string };
}

export interface RecognitionLike {
  lang: string;
  interimResults: boolean;
  continuous: boolean;
  onresult: ((e: { results: ArrayLike<RecognitionResultLike> }) => void) | null;
  onend: (() => void) | null;
  onerror: (() => void) | null;
  start(): void;
  stop(): void;
}

type RecognitionCtor = new () => RecognitionLike;

export function speechRecognition(): RecognitionCtor | null {
  const w = window as unknown as { SpeechRecognition?: RecognitionCtor; webkitSpeechRecognition?: RecognitionCtor };
  return w.SpeechRecognition ?? w.webkitSpeechRecognition ?? null;
}

// What the box shows: the typed text, one space, then everything heard so far.
export function spokenText(typed: string, results: ArrayLike<RecognitionResultLike>): string {
  const prefix = typed.trimEnd();
  const heard = Array.from(results, (r) => r[0].transcript).join("");
  return prefix === "" ? heard : `${prefix} ${heard}`;
}
