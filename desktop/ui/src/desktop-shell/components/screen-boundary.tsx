// Keeps a rendering fault inside one screen, overlay or panel: the frame, the
// till and everything else carry on, and the fault's place offers a way back.
import { Component, type ErrorInfo, type ReactNode } from "react";
import { SHELL_TEXTS } from "../frame-texts";

export const BOUNDARY_TEXTS = {
  crashed: "This screen hit a problem",
  close: "Close",
  log: "screen crashed:",
} as const;

interface Props {
  // Names the screen in the log.
  name: string;
  // A change (the path, an overlay opened again) clears a shown fault.
  resetKey?: string | number | boolean;
  // Overlays and panels: "Close" takes the user back to what was under them.
  onClose?: () => void;
  children?: ReactNode;
}

interface State {
  error: Error | null;
  at: Props["resetKey"];
}

export class ScreenBoundary extends Component<Props, State> {
  override state: State = { error: null, at: this.props.resetKey };

  static getDerivedStateFromError(error: unknown): Partial<State> {
    return { error: error instanceof Error ? error : new Error(String(error)) };
  }

  static getDerivedStateFromProps(props: Props, state: State): Partial<State> | null {
    if (props.resetKey === state.at) return null;
    return { error: null, at: props.resetKey };
  }

  override componentDidCatch(error: Error, _info: ErrorInfo) {
    console.error(BOUNDARY_TEXTS.log, this.props.name, error);
  }

  override render() {
    const { error } = this.state;
    if (!error) return this.props.children;
    const { onClose } = this.props;
    const card = (
      <section className="vek-crash" role="alert" aria-label={BOUNDARY_TEXTS.crashed}>
        <h1>{BOUNDARY_TEXTS.crashed}</h1>
        <pre className="vek-crash-message">{error.message}</pre>
        <div className="vek-row">
          <button type="button" className="vek-button" onClick={() => this.setState({ error: null })}>
            {SHELL_TEXTS.tryAgain}
          </button>
          {onClose ? (
            <button
              type="button"
              className="vek-button"
              onClick={() => {
                this.setState({ error: null });
                onClose();
              }}
            >
              {BOUNDARY_TEXTS.close}
            </button>
          ) : null}
        </div>
      </section>
    );
    if (!onClose) return card;
    return (
      <div className="vek-backdrop">
        <div className="vek-overlay">{card}</div>
      </div>
    );
  }
}
