// The answers a page was handed, so that when the page crashes drawing them
// the copies kept on this device go too: "Try again" and the next visit
// (offline included) ask the server again instead of crashing on the same copy.
import { createContext, useContext } from "react";
import { removeCachedApiData } from "../api";

export interface PageAnswers {
  note(token: string, path: string): void;
  // drops the kept copy of every answer noted
  forget(): void;
}

// One per crash boundary, which lives as long as the page at one address.
export function pageAnswers(): PageAnswers {
  const noted = new Map<string, { token: string; path: string }>();
  return {
    note(token, path) {
      noted.set(`${token}\n${path}`, { token, path });
    },
    forget() {
      for (const { token, path } of noted.values()) removeCachedApiData(token, path);
      noted.clear();
    },
  };
}

export const PageAnswersContext = createContext<PageAnswers | null>(null);

// Called while rendering, before the page draws the answer: a page that
// crashes on its first frame (on a kept copy) must have noted it already.
export function useNoteAnswer(token: string | null, path: string | null, handed: boolean): void {
  const answers = useContext(PageAnswersContext);
  if (answers && token && path && handed) answers.note(token, path);
}
